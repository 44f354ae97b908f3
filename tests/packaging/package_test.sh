#!/bin/sh
# Builds the Debian package from this build tree into a scratch folder, unpacks it with
# dpkg-deb -x and runs what it holds: the layout, the control fields, ventrolog-cli on a
# record file, and the window's data folder outside the program's folder.
set -u
build="$1" record="$2"
fail() { echo "FAIL: $*"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$dir/out" >"$dir/cpack.log" 2>&1 || fail "cpack: $(tail -20 "$dir/cpack.log")"
deb=$(ls "$dir"/out/ventrolog_*_amd64.deb 2>/dev/null)
[ -f "$deb" ] || fail "no ventrolog_<version>_amd64.deb: $(ls "$dir/out")"
root="$dir/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"

for f in usr/bin/ventrolog usr/bin/ventrolog-cli usr/share/ventrolog/Help.mht \
    usr/share/applications/ventrolog.desktop usr/share/icons/hicolor/scalable/apps/ventrolog.svg \
    usr/share/icons/hicolor/scalable/mimetypes/application-x-ventrolog-record.svg \
    usr/share/mime/packages/ventrolog-record.xml usr/lib/udev/rules.d/70-ventrolog-loggers.rules \
    usr/share/man/man1/ventrolog.1.gz usr/share/man/man1/ventrolog-cli.1.gz \
    usr/share/bash-completion/completions/ventrolog-cli usr/share/metainfo/org.ventrolog.Ventrolog.metainfo.xml \
    usr/share/doc/ventrolog/copyright usr/share/doc/ventrolog/changelog.gz \
    usr/lib/systemd/user/ventrolog-station.service; do
    [ -f "$root/$f" ] || fail "the package lacks /$f"
done
grep -q '^ExecStart=/usr/bin/ventrolog-cli station$' "$root/usr/lib/systemd/user/ventrolog-station.service" ||
    fail "the station's unit does not run /usr/bin/ventrolog-cli station"
# Nothing outside /usr; nothing that only a build tree has.
extra=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$extra" ] || fail "the package holds $extra"
[ -z "$(find "$root" -name '*.build-tree')" ] || fail "the package holds the build-tree marker"

# The window's German and Chinese catalogues are inside the program (compiled .qm, UTF-16).
python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
for text in ("Datenansicht", "\u6570\u636e\u67e5\u770b"):
    if text.encode("utf-16-be") not in data:
        sys.exit("the program carries no translation of the Data View caption: " + ascii(text))
' "$root/usr/bin/ventrolog" || fail "ventrolog lacks its translations"
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-translations-l10n, libqt6sql6-psql" ] ||
    fail "Recommends is not Qt's own translations and the PostgreSQL driver: $(dpkg-deb -f "$deb" Recommends)"

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libc6 qt6-qpa-plugins libqt6sql6-sqlite fonts-noto-color-emoji fonts-noto-cjk; do
    echo "$depends" | grep -q "$d" || fail "Depends has no $d: $depends"
done

# The maintainer scripts succeed where the cache tools are missing (a container) and where
# they fail; where they are there, they are run on the system's folders.
dpkg-deb -e "$deb" "$dir/control" || fail "dpkg-deb -e"
mkdir "$dir/none" "$dir/stubs"
for tool in update-mime-database update-desktop-database gtk-update-icon-cache udevadm; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$dir/calls" >"$dir/stubs/$tool"
    chmod +x "$dir/stubs/$tool"
done
for script in postinst postrm; do
    [ -x "$dir/control/$script" ] || fail "no executable $script"
done
for path in "$dir/none" "$dir/stubs"; do
    PATH="$path" "$dir/control/postinst" configure || fail "postinst configure fails with PATH=$path"
    PATH="$path" "$dir/control/postrm" remove || fail "postrm remove fails with PATH=$path"
    PATH="$path" "$dir/control/postrm" purge || fail "postrm purge fails with PATH=$path"
done
grep -q '^update-mime-database /usr/share/mime$' "$dir/calls" || fail "postinst does not refresh the MIME cache"
grep -q '^update-desktop-database -q /usr/share/applications$' "$dir/calls" ||
    fail "postinst does not refresh the desktop cache"

cli="$root/usr/bin/ventrolog-cli"
"$cli" info "$record" >"$dir/info" 2>"$dir/err" || fail "ventrolog-cli info: $(cat "$dir/err")"
grep -q 'Test Records' "$dir/info" || fail "ventrolog-cli info shows no test records"
if "$cli" --help | grep -q -- '--version'; then
    "$cli" --version >"$dir/version" || fail "ventrolog-cli --version"
    grep -q "$(dpkg-deb -f "$deb" Version)" "$dir/version" || fail "--version is not the package's"
fi
XDG_DATA_HOME="$dir/data" "$cli" --demo=6 download -o "$dir/demo.QDRec" --yes </dev/null >/dev/null 2>&1 || fail "ventrolog-cli --demo download"
"$cli" info "$dir/demo.QDRec" >/dev/null || fail "ventrolog-cli info on its own download"

# The installed window keeps its data under the documents folder, never beside itself.
home="$dir/home"
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/ventrolog" --demo --measure-startup >"$dir/app.log" 2>&1 || fail "ventrolog: $(cat "$dir/app.log")"
[ -d "$home/Documents/Ventrolog/DAT" ] || fail "no data folder in the documents folder"
[ ! -e "$root/usr/bin/DAT" ] || fail "the installed program made a data folder beside itself"
echo "1 passed, 0 failed"
