// The command-line tool's usage text, shown by --help and after every usage error, so that
// whichever command was mistyped the user sees them all.
#pragma once

// The commands are grouped by what they act on: record files, the library, attached loggers and
// the download station. Each description starts in one shared column, and a description too long
// for its line continues on the next line, indented to that column. main prints this text to
// stdout with exit 0 for -h or --help. It prints the same text to stderr with exit 2 when no
// command matches. The text does not change with the command that failed, so a mistyped command
// still shows every form.
inline constexpr const char *kCliUsage =
    "usage: ventrolog-cli COMMAND [ARGS]\n"
    "       ventrolog-cli --help | --version\n"
    "\n"
    "Record files:\n"
    "  info FILE                         parameter rows of a record file\n"
    "  export FILE -o OUT.txt|.csv|.xlsx  samples and parameters; select with\n"
    "         [--days N | --months M | --from YYYY-MM-DD --to YYYY-MM-DD]\n"
    "  stats FILE [--json] [--mkt-dh KJ_PER_MOL]  summary statistics, MKT and alarm\n"
    "         excursions of the selection (same selection options as export)\n"
    "  print FILE --list|--trend -o OUT.pdf  the data list or the trend as a PDF\n"
    "  report FILE -o OUT.pdf            one-page test report with the verdict\n"
    "\n"
    "Record library (--library URL; see `ventrolog-cli library --help`):\n"
    "  library COMMAND [--library URL]   import DIR, list, export SHA256|SERIAL... -o DIR,\n"
    "                                    history, verify [DIR] (see `ventrolog-cli library --help`)\n"
    "\n"
    "Loggers ([--demo[=MODEL,...]] attaches emulated loggers; try --demo first):\n"
    "  list                              loggers attached (N is the position in this list)\n"
    "  status                            live readings and state\n"
    "  params                            setting and test parameter blocks\n"
    "  set-time                          set the logger's clock from this computer\n"
    "  stop                              stop a running recording\n"
    "  download -o FILE.QDRec            download the recorded test into a record file\n"
    "  watch [--interval S] [--count N] [-o FILE.csv]\n"
    "                                    live readings as CSV, one line per query, until\n"
    "                                    Ctrl+C or N readings (S: 1..3600 seconds, default 1)\n"
    "  --demo: emulated loggers of the given models (1..11, default 1)\n"
    "  --yes: answer OK to every question; --device=N: which of several loggers\n"
    "\n"
    "Download station (takes --demo too; see `man ventrolog-cli`):\n"
    "  station [--folder DIR] [--library URL] [--report] [--stop] [--count N] [--rescan S]\n"
    "                                    download each logger plugged in into DIR, archive\n"
    "                                    it, and write its report or stop it when asked,\n"
    "                                    until Ctrl+C or N downloads; the options also come\n"
    "                                    from ~/.config/Ventrolog/station.conf\n";

// The package's version, so that `--version` names what is installed.
inline constexpr const char *kCliVersion = "ventrolog-cli " VENTROLOG_VERSION "\n";
