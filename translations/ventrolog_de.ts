<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Ventrolog developers</source>
        <translation>Ventrolog-Entwickler</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Ventrolog: host tool for USB data loggers.</source>
        <translation>Ventrolog: Host-Programm für USB-Datenlogger.</translation>
    </message>
</context>
<context>
    <name>BrowserLayout</name>
    <message>
        <source>Zoom Out 10X</source>
        <translation>Verkleinern 10×</translation>
    </message>
    <message>
        <source>Zoom Out 5X</source>
        <translation>Verkleinern 5×</translation>
    </message>
    <message>
        <source>Zoom Out 2X</source>
        <translation>Verkleinern 2×</translation>
    </message>
    <message>
        <source>Restore(1x)</source>
        <translation>Normal (1×)</translation>
    </message>
    <message>
        <source>Zoom In 2X</source>
        <translation>Vergrößern 2×</translation>
    </message>
    <message>
        <source>Zoom In 5X</source>
        <translation>Vergrößern 5×</translation>
    </message>
    <message>
        <source>Zoom In 10X</source>
        <translation>Vergrößern 10×</translation>
    </message>
    <message>
        <source>Zoom In 1.2X</source>
        <translation>Vergrößern 1,2×</translation>
    </message>
    <message>
        <source>Zoom In 1.5X</source>
        <translation>Vergrößern 1,5×</translation>
    </message>
    <message>
        <source>Zoom In 4X</source>
        <translation>Vergrößern 4×</translation>
    </message>
    <message>
        <source>Zoom In 8X</source>
        <translation>Vergrößern 8×</translation>
    </message>
    <message>
        <source>Zoom In 16X</source>
        <translation>Vergrößern 16×</translation>
    </message>
</context>
<context>
    <name>Channels</name>
    <message>
        <source>Temp</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>Humi</source>
        <translation>Feuchte</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>TP</translation>
    </message>
    <message>
        <source>AP</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>DiffP</source>
        <translation>DiffD</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Lärm</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>Durchfluss</translation>
    </message>
    <message>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
    <message>
        <source>AirDensity</source>
        <translation>Luftdichte</translation>
    </message>
    <message>
        <source>HCHO</source>
        <translation>HCHO</translation>
    </message>
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <source>Connected to the device.</source>
        <translation>Mit dem Gerät verbunden.</translation>
    </message>
    <message>
        <source>Not found a valid device!</source>
        <translation>Kein gültiges Gerät gefunden!</translation>
    </message>
    <message>
        <source>Instrument has no parameters, 
it may be a new device!</source>
        <translation>Das Gerät hat keine Parameter,
es ist vielleicht neu!</translation>
    </message>
    <message>
        <source>The meter is recording data...</source>
        <translation>Das Gerät zeichnet Daten auf ...</translation>
    </message>
    <message>
        <source>To recording data,you must press the button on the meter.</source>
        <translation>Um die Aufzeichnung zu starten, drücken Sie die Taste am Gerät.</translation>
    </message>
    <message>
        <source>Set the time OK</source>
        <translation>Uhrzeit gestellt</translation>
    </message>
    <message>
        <source>Communication failure,can not set the time!</source>
        <translation>Kommunikationsfehler, die Uhrzeit kann nicht gestellt werden!</translation>
    </message>
    <message>
        <source>Are you sure to stop recording?</source>
        <translation>Aufzeichnung wirklich beenden?</translation>
    </message>
    <message>
        <source>The instrument is not recording,
you do not need to stop!</source>
        <translation>Das Gerät zeichnet nicht auf,
Sie müssen nichts beenden!</translation>
    </message>
    <message>
        <source>Are you sure to download data?</source>
        <translation>Daten wirklich herunterladen?</translation>
    </message>
    <message>
        <source>No data record,you cannot download!</source>
        <translation>Keine Aufzeichnung vorhanden, nichts herunterzuladen!</translation>
    </message>
    <message>
        <source>Downloading, please wait...</source>
        <translation>Daten werden heruntergeladen, bitte warten ...</translation>
    </message>
    <message>
        <source>Download Error!</source>
        <translation>Fehler beim Herunterladen!</translation>
    </message>
    <message>
        <source>The test was not saved; the parameters were not written.</source>
        <translation>Der Test wurde nicht gespeichert, die Parameter wurden nicht geschrieben.</translation>
    </message>
    <message>
        <source>The instrument is doing sampling work,
can not set the time!
Stop the recording first (Stop Recording), then set the time.</source>
        <translation>Das Gerät zeichnet gerade auf,
die Uhrzeit kann nicht gestellt werden!
Beenden Sie zuerst die Aufzeichnung (Aufzeichnung beenden) und stellen Sie dann die Uhrzeit.</translation>
    </message>
    <message>
        <source>The stop was sent, but the logger did not answer. Read the parameters to see whether it stopped.</source>
        <translation>Der Stoppbefehl wurde gesendet, aber der Logger hat nicht geantwortet. Lesen Sie die Parameter, um zu sehen, ob er angehalten hat.</translation>
    </message>
    <message>
        <source>The logger is still recording. Try Stop Recording again.</source>
        <translation>Der Logger zeichnet noch auf. Versuchen Sie erneut „Aufzeichnung beenden“.</translation>
    </message>
    <message>
        <source>Recording stopped.</source>
        <translation>Aufzeichnung beendet.</translation>
    </message>
</context>
<context>
    <name>Excursions</name>
    <message>
        <source>low</source>
        <translation>unten</translation>
    </message>
    <message>
        <source>high</source>
        <translation>oben</translation>
    </message>
</context>
<context>
    <name>ExportDialogs</name>
    <message>
        <source>Excel File(*.xlsx)</source>
        <translation>Excel-Datei(*.xlsx)</translation>
    </message>
    <message>
        <source>Text File(*.txt)</source>
        <translation>Textdatei(*.txt)</translation>
    </message>
    <message>
        <source>CSV File(*.csv)</source>
        <translation>CSV-Datei(*.csv)</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>Successfully Exported.</source>
        <translation>Erfolgreich exportiert.</translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation>Export fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Can not be saved!</source>
        <translation>Kann nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>Can not be opened!</source>
        <translation>Kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Can not be written!</source>
        <translation>Kann nicht geschrieben werden!</translation>
    </message>
    <message>
        <source>Successfully Printed.</source>
        <translation>Erfolgreich gedruckt.</translation>
    </message>
    <message>
        <source>File:%1</source>
        <translation>Datei: %1</translation>
    </message>
</context>
<context>
    <name>HandsFreeController</name>
    <message>
        <source>Download Loggers When &amp;Plugged In</source>
        <translation>Logger beim &amp;Anstecken herunterladen</translation>
    </message>
    <message>
        <source>Also Write the &amp;Report PDF</source>
        <translation>Auch den &amp;Bericht als PDF schreiben</translation>
    </message>
    <message>
        <source>&amp;Stop the Recording After Saving</source>
        <translation>Aufzeichnung nach dem Speichern be&amp;enden</translation>
    </message>
    <message>
        <source>&amp;Hands-free Downloads</source>
        <translation>&amp;Automatische Downloads</translation>
    </message>
    <message>
        <source>Unplug and Replug the &amp;Demo Loggers</source>
        <translation>&amp;Demo-Logger ab- und wieder anstecken</translation>
    </message>
    <message>
        <source>Hands-free Downloads</source>
        <translation>Automatische Downloads</translation>
    </message>
    <message>
        <source>Hands-free on</source>
        <translation>Automatische Downloads an</translation>
    </message>
    <message>
        <source>Loggers plugged in are downloaded: Tools &gt; Hands-free Downloads</source>
        <translation>Angeschlossene Logger werden heruntergeladen: Extras &gt; Automatische Downloads</translation>
    </message>
</context>
<context>
    <name>HandsFreeDownloader</name>
    <message>
        <source>could not connect to the logger at %1</source>
        <translation>keine Verbindung zum Logger an %1</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>no recorded test to download</source>
        <translation>kein aufgezeichneter Test zum Herunterladen</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>wird heruntergeladen</translation>
    </message>
    <message>
        <source>could not save %1</source>
        <translation>%1 konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>Herunterladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>; the logger was left as it was</source>
        <translation>; der Logger blieb unverändert</translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>archived</source>
        <translation>archiviert</translation>
    </message>
    <message>
        <source>not archived: %1</source>
        <translation>nicht archiviert: %1</translation>
    </message>
    <message>
        <source>report %1</source>
        <translation>Bericht %1</translation>
    </message>
    <message>
        <source>could not write the report</source>
        <translation>Bericht konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>recording stopped</source>
        <translation>Aufzeichnung beendet</translation>
    </message>
    <message>
        <source>could not stop the recording</source>
        <translation>Aufzeichnung konnte nicht beendet werden</translation>
    </message>
    <message>
        <source>done</source>
        <translation>fertig</translation>
    </message>
    <message>
        <source>already archived</source>
        <translation>bereits archiviert</translation>
    </message>
    <message>
        <source>archived %1</source>
        <translation>%1 archiviert</translation>
    </message>
    <message>
        <source>%1 not archived: %2</source>
        <translation>%1 nicht archiviert: %2</translation>
    </message>
    <message>
        <source>already saved %1</source>
        <translation>%1 bereits gespeichert</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The help document was not found:</source>
        <translation>Das Hilfedokument wurde nicht gefunden:</translation>
    </message>
    <message>
        <source>The help document could not be read (%1):</source>
        <translation>Das Hilfedokument konnte nicht gelesen werden (%1):</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Help not available&lt;/h2&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%2&lt;/tt&gt;&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Hilfe nicht verfügbar&lt;/h2&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%2&lt;/tt&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HistoryEvent</name>
    <message>
        <source>download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>repair</source>
        <translation>Reparatur</translation>
    </message>
    <message>
        <source>open</source>
        <translation>Geöffnet</translation>
    </message>
    <message>
        <source>export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>set-parameters</source>
        <translation>Parameter gesetzt</translation>
    </message>
    <message>
        <source>set-time</source>
        <translation>Uhr gestellt</translation>
    </message>
    <message>
        <source>stop-recording</source>
        <translation>Aufzeichnung beendet</translation>
    </message>
    <message>
        <source>study-created</source>
        <translation>Studie angelegt</translation>
    </message>
    <message>
        <source>study-changed</source>
        <translation>Studie geändert</translation>
    </message>
    <message>
        <source>study-reported</source>
        <translation>Studienbericht</translation>
    </message>
</context>
<context>
    <name>Legend</name>
    <message>
        <source>Low Alarm(T)</source>
        <translation>Untergrenze(T)</translation>
    </message>
    <message>
        <source>High Alarm(T)</source>
        <translation>Obergrenze(T)</translation>
    </message>
    <message>
        <source>Low Alarm(RH)</source>
        <translation>Untergrenze(rF)</translation>
    </message>
    <message>
        <source>High Alarm(RH)</source>
        <translation>Obergrenze(rF)</translation>
    </message>
    <message>
        <source>Low Alarm(dB)</source>
        <translation>Untergrenze(dB)</translation>
    </message>
    <message>
        <source>High Alarm(dB)</source>
        <translation>Obergrenze(dB)</translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation>HCHO-Alarm</translation>
    </message>
    <message>
        <source>CO2 Alarm</source>
        <translation>CO2-Alarm</translation>
    </message>
</context>
<context>
    <name>LibraryLocation</name>
    <message>
        <source>no library given</source>
        <translation>keine Bibliothek angegeben</translation>
    </message>
    <message>
        <source>not a valid PostgreSQL URL</source>
        <translation>keine gültige PostgreSQL-URL</translation>
    </message>
    <message>
        <source>unknown URL option &quot;%1&quot;</source>
        <translation>unbekannte URL-Option „%1“</translation>
    </message>
    <message>
        <source>the URL names no database</source>
        <translation>die URL nennt keine Datenbank</translation>
    </message>
    <message>
        <source>unknown library URL scheme</source>
        <translation>unbekanntes URL-Schema der Bibliothek</translation>
    </message>
    <message>
        <source>the URL names no file</source>
        <translation>die URL nennt keine Datei</translation>
    </message>
</context>
<context>
    <name>LibraryPage</name>
    <message>
        <source>The report was not recorded in the library: %1</source>
        <translation>Der Bericht wurde nicht in der Bibliothek vermerkt: %1</translation>
    </message>
    <message>
        <source>Archived tests</source>
        <translation>Archivierte Tests</translation>
    </message>
    <message>
        <source>Search serial, test name, model</source>
        <translation>Seriennummer, Testname, Modell suchen</translation>
    </message>
    <message>
        <source>All models</source>
        <translation>Alle Modelle</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Gestartet</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Any verdict</source>
        <translation>Jedes Ergebnis</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Ordner importieren ...</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Testname</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archiviert</translation>
    </message>
    <message>
        <source>Tests</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>Selected test</source>
        <translation>Gewählter Test</translation>
    </message>
    <message>
        <source>Logger of the selected test</source>
        <translation>Logger des gewählten Tests</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Logger</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Library Password</source>
        <translation>Passwort der Bibliothek</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>Passwort für %1:</translation>
    </message>
    <message>
        <source>The library cannot be opened: %1</source>
        <translation>Die Bibliothek kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source> (first %1)</source>
        <translation> (die ersten %1)</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Ordner importieren</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Archiving record files...</source>
        <translation>Aufzeichnungsdateien werden archiviert ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The archived copy cannot be read: %1</source>
        <translation>Die archivierte Kopie kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Record File</source>
        <translation>Aufzeichnungsdatei</translation>
    </message>
    <message>
        <source>Open Archived Copy</source>
        <translation>Archivierte Kopie öffnen</translation>
    </message>
    <message>
        <source>Open This File</source>
        <translation>Diese Datei öffnen</translation>
    </message>
    <message numerus="yes">
        <source>%n tests shown%1 - library %2</source>
        <translation>
            <numerusform>%n Test angezeigt%1 – Bibliothek %2</numerusform>
            <numerusform>%n Tests angezeigt%1 – Bibliothek %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tests archived, %1 already in the library.</source>
        <translation>
            <numerusform>%n Test archiviert, %1 bereits in der Bibliothek.</numerusform>
            <numerusform>%n Tests archiviert, %1 bereits in der Bibliothek.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files differ from their archived copies and were not archived.</source>
        <translation>
            <numerusform>%n Datei weicht von ihrer archivierten Kopie ab und wurde nicht archiviert.</numerusform>
            <numerusform>%n Dateien weichen von ihren archivierten Kopien ab und wurden nicht archiviert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read as record files.</source>
        <translation>
            <numerusform>%n Datei konnte nicht als Aufzeichnungsdatei gelesen werden.</numerusform>
            <numerusform>%n Dateien konnten nicht als Aufzeichnungsdateien gelesen werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>%n Datei konnte nicht gelesen werden.</numerusform>
            <numerusform>%n Dateien konnten nicht gelesen werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n damaged archived copies were repaired.</source>
        <translation>
            <numerusform>%n beschädigte archivierte Kopie wurde repariert.</numerusform>
            <numerusform>%n beschädigte archivierte Kopien wurden repariert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The import stopped because the library failed; %n files were not archived. Import the folder again once the library can be written.</source>
        <translation>
            <numerusform>Der Import wurde abgebrochen, weil die Bibliothek einen Fehler meldete; %n Datei wurde nicht archiviert. Importieren Sie den Ordner erneut, sobald die Bibliothek beschreibbar ist.</numerusform>
            <numerusform>Der Import wurde abgebrochen, weil die Bibliothek einen Fehler meldete; %n Dateien wurden nicht archiviert. Importieren Sie den Ordner erneut, sobald die Bibliothek beschreibbar ist.</numerusform>
        </translation>
    </message>
    <message>
        <source> - read only: nothing will be recorded</source>
        <translation> – schreibgeschützt: nichts wird aufgezeichnet</translation>
    </message>
    <message>
        <source>New Mapping Study...</source>
        <translation>Neue Kartierungsstudie ...</translation>
    </message>
    <message>
        <source>Map a room with the selected tests, one per logger position</source>
        <translation>Einen Raum mit den gewählten Tests kartieren, einer je Loggerposition</translation>
    </message>
    <message>
        <source>New Mapping Study</source>
        <translation>Neue Kartierungsstudie</translation>
    </message>
    <message>
        <source>The library already holds a study named &quot;%1&quot;. Replace it?</source>
        <translation>Die Bibliothek enthält bereits eine Studie namens „%1“. Ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>The study was not saved: %1</source>
        <translation>Die Studie wurde nicht gespeichert: %1</translation>
    </message>
    <message numerus="yes">
        <source>Study &quot;%1&quot; saved with %n positions.</source>
        <translation>
            <numerusform>Studie „%1“ mit %n Position gespeichert.</numerusform>
            <numerusform>Studie „%1“ mit %n Positionen gespeichert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Mapping Studies</source>
        <translation>Kartierungsstudien</translation>
    </message>
    <message>
        <source>No studies in the library</source>
        <translation>Keine Studien in der Bibliothek</translation>
    </message>
    <message>
        <source>Mapping Study</source>
        <translation>Kartierungsstudie</translation>
    </message>
    <message>
        <source>The study cannot be shown: %1</source>
        <translation>Die Studie kann nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>the library holds no study of that name</source>
        <translation>die Bibliothek enthält keine Studie dieses Namens</translation>
    </message>
    <message>
        <source>%1 - Mapping Study - Ventrolog</source>
        <translation>%1 - Kartierungsstudie - Ventrolog</translation>
    </message>
    <message>
        <source>The demo study was not written: %1</source>
        <translation>Die Demo-Studie wurde nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>Compare...</source>
        <translation>Vergleichen ...</translation>
    </message>
    <message>
        <source>Show one channel of the selected tests on one time axis, with their statistics</source>
        <translation>Einen Kanal der ausgewählten Tests auf einer Zeitachse zeigen, mit ihrer Statistik</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>The archived test %1 is missing or damaged.</source>
        <translation>Der archivierte Test %1 fehlt oder ist beschädigt.</translation>
    </message>
    <message>
        <source>Compare - Ventrolog</source>
        <translation>Vergleich - Ventrolog</translation>
    </message>
    <message>
        <source>The selected tests cannot be compared: %1</source>
        <translation>Die ausgewählten Tests lassen sich nicht vergleichen: %1</translation>
    </message>
    <message>
        <source>Nothing is being recorded in the library: %1</source>
        <translation>In der Bibliothek wird nichts aufgezeichnet: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n records wait to be written to the library.</source>
        <translation>
            <numerusform>%n Eintrag wartet darauf, in die Bibliothek geschrieben zu werden.</numerusform>
            <numerusform>%n Einträge warten darauf, in die Bibliothek geschrieben zu werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files are incomplete (shorter than their header says) and were not archived; import them again once they are whole.</source>
        <translation>
            <numerusform>%n Datei ist unvollständig (kürzer als in ihrem Dateikopf angegeben) und wurde nicht archiviert; importieren Sie sie erneut, sobald sie vollständig ist.</numerusform>
            <numerusform>%n Dateien sind unvollständig (kürzer als in ihrem Dateikopf angegeben) und wurden nicht archiviert; importieren Sie sie erneut, sobald sie vollständig sind.</numerusform>
        </translation>
    </message>
    <message>
        <source>the library %1 can only be read</source>
        <translation>die Bibliothek %1 ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the library %1 can only be read: %2</source>
        <translation>die Bibliothek %1 ist schreibgeschützt: %2</translation>
    </message>
    <message>
        <source>Demo mode records into a library of its own, %1. The library set here is used when the program runs without --demo.</source>
        <translation>Der Demomodus zeichnet in eine eigene Bibliothek auf, %1. Die hier eingestellte Bibliothek wird verwendet, wenn das Programm ohne --demo läuft.</translation>
    </message>
</context>
<context>
    <name>LibrarySettingsDialog</name>
    <message>
        <source>Library Settings</source>
        <translation>Bibliothekseinstellungen</translation>
    </message>
    <message>
        <source>Library: an SQLite file, or a shared PostgreSQL library such as postgresql://user@host/dbname.
Leave empty for the default file %1.
Passwords come from ~/.pgpass or are asked for; none is stored.</source>
        <translation>Bibliothek: eine SQLite-Datei oder eine gemeinsame PostgreSQL-Bibliothek wie postgresql://user@host/dbname.
Leer lassen für die Standarddatei %1.
Passwörter kommen aus ~/.pgpass oder werden abgefragt; keines wird gespeichert.</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Library File</source>
        <translation>Bibliotheksdatei</translation>
    </message>
    <message>
        <source>Libraries (*.sqlite);;All files (*)</source>
        <translation>Bibliotheken (*.sqlite);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Auswählen</translation>
    </message>
    <message>
        <source>%1 is a folder. Name a library file in it, such as library.sqlite.</source>
        <translation>%1 ist ein Ordner. Geben Sie eine Bibliotheksdatei darin an, etwa library.sqlite.</translation>
    </message>
    <message>
        <source>There is no library at %1.

Create a new, empty library there?</source>
        <translation>Unter %1 gibt es keine Bibliothek.

Dort eine neue, leere Bibliothek anlegen?</translation>
    </message>
    <message>
        <source>There is no library at %1, and no folder %2.

Create the folder and a new, empty library there?</source>
        <translation>Unter %1 gibt es keine Bibliothek und keinen Ordner %2.

Den Ordner und darin eine neue, leere Bibliothek anlegen?</translation>
    </message>
</context>
<context>
    <name>ListHeaders</name>
    <message>
        <source>Temp</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>HUMI</source>
        <translation>Feuchte</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>TP</translation>
    </message>
    <message>
        <source>AP</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>DiffP</source>
        <translation>DiffD</translation>
    </message>
    <message>
        <source>Noise(dB)</source>
        <translation>Lärm(dB)</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>Durchfluss</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Min Time</source>
        <translation>Zeit Min.</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Max Time</source>
        <translation>Zeit Max.</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Stdev</source>
        <translation>Std.-Abw.</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Untergrenze</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Obergrenze</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>Darunter</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>Darüber</translation>
    </message>
    <message>
        <source>Excursions</source>
        <translation>Abweichungen</translation>
    </message>
    <message>
        <source>Record Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>Spitze</translation>
    </message>
</context>
<context>
    <name>LoggerQuestions</name>
    <message>
        <source>Writing the parameters starts a new test and erases the readings on the logger.
Readings not saved in a record file: %1</source>
        <translation>Das Schreiben der Parameter startet einen neuen Test und löscht die Messwerte im Logger.
Nicht in einer Aufzeichnungsdatei gespeicherte Messwerte: %1</translation>
    </message>
    <message>
        <source>Download them first?</source>
        <translation>Zuerst herunterladen?</translation>
    </message>
    <message>
        <source>Download First</source>
        <translation>Zuerst herunterladen</translation>
    </message>
    <message>
        <source>Write Anyway</source>
        <translation>Trotzdem schreiben</translation>
    </message>
    <message>
        <source>Discard the downloaded test?</source>
        <translation>Den heruntergeladenen Test verwerfen?</translation>
    </message>
    <message>
        <source>It is not saved in a record file.</source>
        <translation>Er ist in keiner Aufzeichnungsdatei gespeichert.</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Communication</source>
        <translation>Kommunikation</translation>
    </message>
    <message>
        <source>Data View</source>
        <translation>Datenansicht</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>Open an existing record file
Open</source>
        <translation>Eine vorhandene Aufzeichnungsdatei öffnen
Öffnen</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren ...</translation>
    </message>
    <message>
        <source>Export the records and parameters to a file
Export</source>
        <translation>Datensätze und Parameter in eine Datei exportieren
Exportieren</translation>
    </message>
    <message>
        <source>&amp;Copy Trend To Clipboard</source>
        <translation>Trend in die &amp;Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy the trend chart to the clipboard
Copy Trend</source>
        <translation>Das Trenddiagramm in die Zwischenablage kopieren
Trend kopieren</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken ...</translation>
    </message>
    <message>
        <source>Print the record list or the trend
Print</source>
        <translation>Die Datensatzliste oder den Trend drucken
Drucken</translation>
    </message>
    <message>
        <source>Print &amp;Direct</source>
        <translation>Dire&amp;kt drucken</translation>
    </message>
    <message>
        <source>Print on the current printer without asking
Print Direct</source>
        <translation>Ohne Rückfrage auf dem aktuellen Drucker drucken
Direkt drucken</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau ...</translation>
    </message>
    <message>
        <source>Display full pages
Print Preview</source>
        <translation>Ganze Seiten anzeigen
Druckvorschau</translation>
    </message>
    <message>
        <source>Print &amp;Report...</source>
        <translation>Berich&amp;t drucken ...</translation>
    </message>
    <message>
        <source>Print the test report: verdict, statistics, chart and excursions
Print Report</source>
        <translation>Den Testbericht drucken: Ergebnis, Statistik, Diagramm und Abweichungen
Bericht drucken</translation>
    </message>
    <message>
        <source>Export Report (P&amp;DF)...</source>
        <translation>Bericht exportieren (&amp;PDF) ...</translation>
    </message>
    <message>
        <source>Write the test report to a PDF file
Export Report</source>
        <translation>Den Testbericht in eine PDF-Datei schreiben
Bericht exportieren</translation>
    </message>
    <message>
        <source>MKT &amp;Activation Energy...</source>
        <translation>MKT-&amp;Aktivierungsenergie ...</translation>
    </message>
    <message>
        <source>Set the activation energy of the mean kinetic temperature
MKT Activation Energy</source>
        <translation>Die Aktivierungsenergie der mittleren kinetischen Temperatur einstellen
MKT-Aktivierungsenergie</translation>
    </message>
    <message>
        <source>S&amp;ummary Panel</source>
        <translation>&amp;Zusammenfassung</translation>
    </message>
    <message>
        <source>Show the statistics and excursions beside the Data View
Summary Panel</source>
        <translation>Statistik und Abweichungen neben der Datenansicht zeigen
Zusammenfassung</translation>
    </message>
    <message>
        <source>Print &amp;Setup...</source>
        <translation>D&amp;ruckereinrichtung ...</translation>
    </message>
    <message>
        <source>Change the printer and printing options
Print Setup</source>
        <translation>Drucker und Druckoptionen ändern
Druckereinrichtung</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the application
Exit</source>
        <translation>Das Programm beenden
Beenden</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Connect to the instrument
Connect</source>
        <translation>Mit dem Gerät verbinden
Verbinden</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>Disconnect from the instrument
Disconnect</source>
        <translation>Die Verbindung zum Gerät trennen
Trennen</translation>
    </message>
    <message>
        <source>&amp;Read Parameters</source>
        <translation>Parameter &amp;lesen</translation>
    </message>
    <message>
        <source>Read the parameters from the instrument
Read Parameters</source>
        <translation>Die Parameter aus dem Gerät lesen
Parameter lesen</translation>
    </message>
    <message>
        <source>&amp;Set Parameters</source>
        <translation>Parameter &amp;setzen</translation>
    </message>
    <message>
        <source>Set the parameters of the instrument
Set Parameters</source>
        <translation>Die Parameter des Geräts setzen
Parameter setzen</translation>
    </message>
    <message>
        <source>Set &amp;Time</source>
        <translation>&amp;Uhrzeit stellen</translation>
    </message>
    <message>
        <source>Set the clock of the instrument to the computer&apos;s time
Set Time</source>
        <translation>Die Uhr des Geräts auf die Zeit des Computers stellen
Uhrzeit stellen</translation>
    </message>
    <message>
        <source>Download the recorded data from the instrument
Data Download</source>
        <translation>Die aufgezeichneten Daten aus dem Gerät herunterladen
Daten herunterladen</translation>
    </message>
    <message>
        <source>Query Refresh</source>
        <translation>Abfragen</translation>
    </message>
    <message>
        <source>Query information from the instrument and refresh the display
Query Refresh</source>
        <translation>Informationen vom Gerät abfragen und die Anzeige aktualisieren
Abfragen</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>Aufzeichnung beenden</translation>
    </message>
    <message>
        <source>Stop the recording of the instrument
Stop Recording</source>
        <translation>Die Aufzeichnung des Geräts beenden
Aufzeichnung beenden</translation>
    </message>
    <message>
        <source>Save Readings…</source>
        <translation>Messwerte speichern …</translation>
    </message>
    <message>
        <source>Save the live readings of the Communication page
Save Readings</source>
        <translation>Die laufenden Messwerte der Seite Kommunikation speichern
Messwerte speichern</translation>
    </message>
    <message>
        <source>&amp;Tool Bar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>Die Werkzeugleiste ein- oder ausblenden
Werkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle Status Bar</source>
        <translation>Die Statusleiste ein- oder ausblenden
Statusleiste</translation>
    </message>
    <message>
        <source>&amp;Caption Bar</source>
        <translation>&amp;Titelleiste</translation>
    </message>
    <message>
        <source>Show or hide the caption bar
Toggle Caption Bar</source>
        <translation>Die Titelleiste ein- oder ausblenden
Titelleiste</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>Display program information and version number
About</source>
        <translation>Programminformationen und Versionsnummer anzeigen
Über</translation>
    </message>
    <message>
        <source>Show the %1 page
%1</source>
        <translation>Die Seite %1 zeigen
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Communication</source>
        <translation>&amp;Kommunikation</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Library Settings...</source>
        <translation>&amp;Bibliothekseinstellungen ...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>S&amp;prache</translation>
    </message>
    <message>
        <source>The language changes when Ventrolog starts the next time.</source>
        <translation>Die Sprache wechselt beim nächsten Start von Ventrolog.</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>%1:Connected&lt;%2&gt;</source>
        <translation>%1:Verbunden&lt;%2&gt;</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>%1:Disconnected</source>
        <translation>%1:Getrennt</translation>
    </message>
    <message>
        <source>Open Record File</source>
        <translation>Aufzeichnungsdatei öffnen</translation>
    </message>
    <message>
        <source>Export Report (PDF)</source>
        <translation>Bericht exportieren (PDF)</translation>
    </message>
    <message>
        <source>PDF File(*.pdf)</source>
        <translation>PDF-Datei (*.pdf)</translation>
    </message>
    <message>
        <source>Are you sure to exit?</source>
        <translation>Ventrolog wirklich beenden?</translation>
    </message>
    <message>
        <source>Save Record File</source>
        <translation>Aufzeichnungsdatei speichern</translation>
    </message>
    <message>
        <source>Record File(*.QDRec) (*.QDRec)</source>
        <translation>Aufzeichnungsdatei(*.QDRec) (*.QDRec)</translation>
    </message>
    <message>
        <source>Data Do&amp;wnload</source>
        <translation>&amp;Daten herunterladen</translation>
    </message>
    <message>
        <source>Meter</source>
        <translation>Messgerät</translation>
    </message>
    <message>
        <source>Demo &amp;Mapping Study</source>
        <translation>Demo-&amp;Kartierungsstudie</translation>
    </message>
    <message>
        <source>Nothing is being recorded in the library: %1</source>
        <translation>In der Bibliothek wird nichts aufgezeichnet: %1</translation>
    </message>
    <message>
        <source>recording</source>
        <translation>zeichnet auf</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>no test</source>
        <translation>kein Test</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>antwortet nicht</translation>
    </message>
</context>
<context>
    <name>MonitorDeviceUi</name>
    <message>
        <source>Record Files (*.QDRec)</source>
        <translation>Aufzeichnungsdateien (*.QDRec)</translation>
    </message>
</context>
<context>
    <name>ParamTexts</name>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Test Name</source>
        <translation>Testname</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Setting Time</source>
        <translation>Einstellzeit</translation>
    </message>
    <message>
        <source>Total Records</source>
        <translation>Datensätze gesamt</translation>
    </message>
    <message>
        <source>Record Interval</source>
        <translation>Messintervall</translation>
    </message>
    <message>
        <source>Work LED</source>
        <translation>Betriebs-LED</translation>
    </message>
    <message>
        <source>Immediately/Manual</source>
        <translation>Sofort/Manuell</translation>
    </message>
    <message>
        <source>Temperature Alarm</source>
        <translation>Temperaturalarm</translation>
    </message>
    <message>
        <source>Humidity Alarm</source>
        <translation>Feuchtealarm</translation>
    </message>
    <message>
        <source>Noise Alarm</source>
        <translation>Lärmalarm</translation>
    </message>
    <message>
        <source>CO2 Alarm</source>
        <translation>CO2-Alarm</translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation>HCHO-Alarm</translation>
    </message>
    <message>
        <source>Alarm Mode</source>
        <translation>Alarmmodus</translation>
    </message>
    <message>
        <source>Sample Level</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Noise Level</source>
        <translation>Frequenzbewertung</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>Test Records</source>
        <translation>Datensätze im Test</translation>
    </message>
    <message>
        <source>TEMP Alarm</source>
        <translation>TEMP-Alarm</translation>
    </message>
    <message>
        <source>HUMI Alarm</source>
        <translation>FEUCHTE-Alarm</translation>
    </message>
    <message>
        <source>Flow Param1</source>
        <translation>Durchflussparameter 1</translation>
    </message>
    <message>
        <source>Flow Param2</source>
        <translation>Durchflussparameter 2</translation>
    </message>
    <message>
        <source>Flow Param3</source>
        <translation>Durchflussparameter 3</translation>
    </message>
</context>
<context>
    <name>ParamValues</name>
    <message>
        <source>Cycle Record</source>
        <translation>Endlosaufzeichnung</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>Std.</translation>
    </message>
    <message>
        <source>No flash</source>
        <translation>Kein Blinken</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Every 5s</source>
        <translation>Alle 5 s</translation>
    </message>
    <message>
        <source>Every 10s</source>
        <translation>Alle 10 s</translation>
    </message>
    <message>
        <source>Every 20s</source>
        <translation>Alle 20 s</translation>
    </message>
    <message>
        <source>Every 30s</source>
        <translation>Alle 30 s</translation>
    </message>
    <message>
        <source>Every 60s</source>
        <translation>Alle 60 s</translation>
    </message>
    <message>
        <source>Slow flash</source>
        <translation>Langsam blinken</translation>
    </message>
    <message>
        <source>Fast flash</source>
        <translation>Schnell blinken</translation>
    </message>
    <message>
        <source>Min.</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Low(dB)</source>
        <translation>Unten(dB)</translation>
    </message>
    <message>
        <source>High(dB)</source>
        <translation>Oben(dB)</translation>
    </message>
    <message>
        <source>Low(T)</source>
        <translation>Unten(T)</translation>
    </message>
    <message>
        <source>High(T)</source>
        <translation>Oben(T)</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>KEINE</translation>
    </message>
    <message>
        <source>Low(RH)</source>
        <translation>Unten(rF)</translation>
    </message>
    <message>
        <source>High(RH)</source>
        <translation>Oben(rF)</translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>File:%1
Can not be written!</source>
        <translation>Datei: %1
Kann nicht geschrieben werden!</translation>
    </message>
    <message>
        <source>Printer:%1
Printing failed!</source>
        <translation>Drucker: %1
Drucken fehlgeschlagen!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Demo mode: emulated loggers attached</source>
        <translation>Demomodus: emulierte Logger angeschlossen</translation>
    </message>
</context>
<context>
    <name>RecordOpener</name>
    <message>
        <source>File:%1
Can not be opened!</source>
        <translation>Datei: %1
Kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>Open this record file</source>
        <translation>Diese Aufzeichnungsdatei öffnen</translation>
    </message>
</context>
<context>
    <name>RecordOutput</name>
    <message>
        <source>File:%1
Successfully Printed.</source>
        <translation>Datei: %1
Erfolgreich gedruckt.</translation>
    </message>
    <message>
        <source>Print Report</source>
        <translation>Bericht drucken</translation>
    </message>
    <message>
        <source>File:%1
Export Failed!</source>
        <translation>Datei: %1
Export fehlgeschlagen!</translation>
    </message>
    <message>
        <source>MKT Activation Energy</source>
        <translation>MKT-Aktivierungsenergie</translation>
    </message>
    <message>
        <source>Activation energy ΔH of the mean kinetic temperature (kJ/mol):</source>
        <translation>Aktivierungsenergie ΔH der mittleren kinetischen Temperatur (kJ/mol):</translation>
    </message>
</context>
<context>
    <name>SetParamRules</name>
    <message>
        <source>No flash</source>
        <translation>Kein Blinken</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Every 5s</source>
        <translation>Alle 5 s</translation>
    </message>
    <message>
        <source>Every 10s</source>
        <translation>Alle 10 s</translation>
    </message>
    <message>
        <source>Every 20s</source>
        <translation>Alle 20 s</translation>
    </message>
    <message>
        <source>Every 30s</source>
        <translation>Alle 30 s</translation>
    </message>
    <message>
        <source>Every 60s</source>
        <translation>Alle 60 s</translation>
    </message>
    <message>
        <source>Slow flash</source>
        <translation>Langsam blinken</translation>
    </message>
    <message>
        <source>Fast flash</source>
        <translation>Schnell blinken</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Std.</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Std.</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>%1%2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>below the high limit</source>
        <translation>unter der Obergrenze</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>eine ganze Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>a number from %1 to %2</source>
        <translation>eine Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>at most %1 characters</source>
        <translation>höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Total records</source>
        <translation>Datensätze</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Testname</translation>
    </message>
    <message>
        <source>Temperature low</source>
        <translation>Temperatur-Untergrenze</translation>
    </message>
    <message>
        <source>Temperature high</source>
        <translation>Temperatur-Obergrenze</translation>
    </message>
    <message>
        <source>Humidity low</source>
        <translation>Feuchte-Untergrenze</translation>
    </message>
    <message>
        <source>Humidity high</source>
        <translation>Feuchte-Obergrenze</translation>
    </message>
    <message>
        <source>HCHO high</source>
        <translation>HCHO-Obergrenze</translation>
    </message>
    <message>
        <source>CO2 high</source>
        <translation>CO2-Obergrenze</translation>
    </message>
    <message>
        <source>Sound low</source>
        <translation>Lärm-Untergrenze</translation>
    </message>
    <message>
        <source>Sound high</source>
        <translation>Lärm-Obergrenze</translation>
    </message>
    <message>
        <source>Flow k1</source>
        <translation>Durchfluss k1</translation>
    </message>
    <message>
        <source>Flow k2</source>
        <translation>Durchfluss k2</translation>
    </message>
    <message>
        <source>Flow k3</source>
        <translation>Durchfluss k3</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>a positive whole number</source>
        <translation>eine positive ganze Zahl</translation>
    </message>
</context>
<context>
    <name>UiLanguage</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>Units</name>
    <message>
        <source>%RH</source>
        <translation>%rF</translation>
    </message>
</context>
<context>
    <name>Verdict</name>
    <message>
        <source>ALARM</source>
        <translation>ALARM</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>BESTANDEN</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>NICHT BESTANDEN</translation>
    </message>
</context>
<context>
    <name>vl::CompareView</name>
    <message>
        <source>&amp;Channel:</source>
        <translation>&amp;Kanal:</translation>
    </message>
    <message>
        <source>C&amp;hart:</source>
        <translation>&amp;Diagramm:</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>&amp;Fit All</source>
        <translation>&amp;Alles zeigen</translation>
    </message>
    <message>
        <source>Show every curve whole (Home)</source>
        <translation>Jede Kurve ganz zeigen (Pos1)</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Testname</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>Time below</source>
        <translation>Zeit darunter</translation>
    </message>
    <message>
        <source>Time above</source>
        <translation>Zeit darüber</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Uncheck a test to hide its curve</source>
        <translation>Haken entfernen, um die Kurve eines Tests auszublenden</translation>
    </message>
    <message>
        <source>Low limit %1</source>
        <translation>Untere Grenze %1</translation>
    </message>
    <message>
        <source>High limit %1</source>
        <translation>Obere Grenze %1</translation>
    </message>
</context>
<context>
    <name>vl::Comparison</name>
    <message>
        <source>%1 is not a record file</source>
        <translation>%1 ist keine Aufzeichnungsdatei</translation>
    </message>
    <message>
        <source>The tests have no channel in common</source>
        <translation>Die Tests haben keinen gemeinsamen Kanal</translation>
    </message>
    <message>
        <source>%1 has no channel &quot;%2&quot;</source>
        <translation>%1 hat keinen Kanal „%2“</translation>
    </message>
    <message>
        <source>no unit</source>
        <translation>keiner Einheit</translation>
    </message>
    <message>
        <source>%1 records %2 in %3, but %4 in %5</source>
        <translation>%1 zeichnet %2 in %3 auf, %4 aber in %5</translation>
    </message>
</context>
<context>
    <name>vl::DataViewPage</name>
    <message>
        <source>Browse</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>List &amp;&amp; Trend</source>
        <translation>Liste &amp;&amp; Trend</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Months</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>X-Axis:</source>
        <translation>X-Achse:</translation>
    </message>
    <message>
        <source>Y-Axis:</source>
        <translation>Y-Achse:</translation>
    </message>
    <message>
        <source>Node Tag</source>
        <translation>Messpunkte</translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation>Geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Enter an integer between %1 and %2.</source>
        <translation>Geben Sie eine ganze Zahl zwischen %1 und %2 ein.</translation>
    </message>
    <message>
        <source>No records in this selection.
The record runs from %1 to %2.</source>
        <translation>Keine Datensätze in dieser Auswahl.
Die Aufzeichnung reicht von %1 bis %2.</translation>
    </message>
    <message>
        <source>Current date[%1],forward %2 days</source>
        <translation>Heute [%1], letzte %2 Tage</translation>
    </message>
    <message>
        <source>Current date[%1],forward %2 months</source>
        <translation>Heute [%1], letzte %2 Monate</translation>
    </message>
    <message>
        <source>Date from[%1] to [%2]</source>
        <translation>Von [%1] bis [%2]</translation>
    </message>
    <message>
        <source>SN:%1 Test Name:%2 </source>
        <translation>SN:%1 Test:%2 </translation>
    </message>
    <message>
        <source>%1 Total Records:%2 Browse:%3 Records:%4</source>
        <translation>%1 Gesamt:%2 Anzeige:%3 Gewählt:%4</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Chart: &amp;Dark</source>
        <translation>Diagramm: &amp;Dunkel</translation>
    </message>
    <message>
        <source>Chart: Li&amp;ght</source>
        <translation>Diagramm: &amp;Hell</translation>
    </message>
    <message>
        <source>Dates: MM-DD-YY (logger)</source>
        <translation>Datum: MM-TT-JJ (Logger)</translation>
    </message>
    <message>
        <source>Dates: YYYY-MM-DD (ISO 8601)</source>
        <translation>Datum: JJJJ-MM-TT (ISO 8601)</translation>
    </message>
</context>
<context>
    <name>vl::DevicePickerDialog</name>
    <message>
        <source>Select Device</source>
        <translation>Gerät wählen</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Gerät:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>Testname</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
</context>
<context>
    <name>vl::LiveTrend</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>Folgen</translation>
    </message>
    <message>
        <source>Save Readings…</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>Follow the newest reading</source>
        <translation>Dem neuesten Messwert folgen</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>1 Min.</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 Min.</translation>
    </message>
    <message>
        <source>1 h</source>
        <translation>1 Std.</translation>
    </message>
    <message>
        <source>6 h</source>
        <translation>6 Std.</translation>
    </message>
    <message>
        <source>Zoomed</source>
        <translation>Gezoomt</translation>
    </message>
    <message>
        <source>Time shown; the wheel zooms about the pointer, a drag pans</source>
        <translation>Angezeigter Zeitraum; das Mausrad zoomt um den Zeiger, Ziehen verschiebt</translation>
    </message>
</context>
<context>
    <name>vl::MonitorPage</name>
    <message>
        <source>Refresh</source>
        <translation>Abfragen</translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation>Uhr stellen</translation>
    </message>
    <message>
        <source>Read Param</source>
        <translation>Param. lesen</translation>
    </message>
    <message>
        <source>Set Param</source>
        <translation>Param. setzen</translation>
    </message>
    <message>
        <source>Data Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Auto Refresh</source>
        <translation>Auto-Abfrage</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Intervall:</translation>
    </message>
    <message>
        <source>Setting Parameters</source>
        <translation>Eingestellte Parameter</translation>
    </message>
    <message>
        <source>Record Parameters</source>
        <translation>Aufzeichnungsparameter</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Die Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>There are no readings to save yet.</source>
        <translation>Es gibt noch keine Messwerte zum Speichern.</translation>
    </message>
    <message>
        <source>Excel Workbook (*.xlsx)</source>
        <translation>Excel-Arbeitsmappe (*.xlsx)</translation>
    </message>
    <message>
        <source>Save Readings</source>
        <translation>Messwerte speichern</translation>
    </message>
    <message>
        <source>The readings could not be saved to %1.
%2</source>
        <translation>Die Messwerte konnten nicht in %1 gespeichert werden.
%2</translation>
    </message>
    <message>
        <source>Last reading %1</source>
        <translation>Letzte Messung %1</translation>
    </message>
</context>
<context>
    <name>vl::PrintChoiceDialog</name>
    <message>
        <source>Select Trend or Data List to Preview</source>
        <translation>Trend oder Datenliste für die Vorschau wählen</translation>
    </message>
    <message>
        <source>Select Trend or Data List</source>
        <translation>Trend oder Datenliste wählen</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Data List</source>
        <translation>Datenliste</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>vl::ProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>vl::SetParametersDialog</name>
    <message>
        <source>Set Parameters</source>
        <translation>Parameter setzen</translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation>HCHO-Alarm</translation>
    </message>
    <message>
        <source>Cycle Record</source>
        <translation>Endlosaufzeichnung</translation>
    </message>
    <message>
        <source>℃(Celsius)</source>
        <translation>℃ (Celsius)</translation>
    </message>
    <message>
        <source>℉(Fahrenheit)</source>
        <translation>℉ (Fahrenheit)</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>Min.</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Address(1-254):</source>
        <translation>Adresse (1–254):</translation>
    </message>
    <message>
        <source>Serial Number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <source>Test Name:</source>
        <translation>Testname:</translation>
    </message>
    <message>
        <source>Total Records:</source>
        <translation>Datensätze:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Intervall:</translation>
    </message>
    <message>
        <source>Work LED:</source>
        <translation>Betriebs-LED:</translation>
    </message>
    <message>
        <source>Alarm Mode:</source>
        <translation>Alarmmodus:</translation>
    </message>
    <message>
        <source>Pressure Unit:</source>
        <translation>Druckeinheit:</translation>
    </message>
    <message>
        <source>Flow Unit:</source>
        <translation>Durchflusseinheit:</translation>
    </message>
    <message>
        <source>Temperature Unit:</source>
        <translation>Temperatureinheit:</translation>
    </message>
    <message>
        <source>Temperature Alarm:</source>
        <translation>Temperaturalarm:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Sound Alarm:</source>
        <translation>Lärmalarm:</translation>
    </message>
    <message>
        <source>Humidity Alarm:</source>
        <translation>Feuchtealarm:</translation>
    </message>
    <message>
        <source>%RH</source>
        <translation>%rF</translation>
    </message>
    <message>
        <source>CO2 Alarm:</source>
        <translation>CO2-Alarm:</translation>
    </message>
    <message>
        <source>Flow Param:</source>
        <translation>Durchflussparam.:</translation>
    </message>
    <message>
        <source>SampleLevel:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>NoiseLevel:</source>
        <translation>Bewertung:</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Verzögerung:</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>Aktuelle Zeit:</translation>
    </message>
</context>
<context>
    <name>vl::StudyColourMap</name>
    <message>
        <source>Min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>At time</source>
        <translation>Zeitpunkt</translation>
    </message>
    <message>
        <source>Drag to play the study over time</source>
        <translation>Ziehen, um die Studie im Zeitverlauf abzuspielen</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Ebene %1</translation>
    </message>
    <message>
        <source>Elsewhere</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>kein Wert</translation>
    </message>
    <message>
        <source>below</source>
        <translation>unterhalb</translation>
    </message>
    <message>
        <source>above</source>
        <translation>oberhalb</translation>
    </message>
    <message>
        <source>hot spot</source>
        <translation>wärmste Stelle</translation>
    </message>
    <message>
        <source>cold spot</source>
        <translation>kälteste Stelle</translation>
    </message>
</context>
<context>
    <name>vl::StudyEditorDialog</name>
    <message>
        <source>Mapping Study</source>
        <translation>Kartierungsstudie</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanal:</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Bereich:</translation>
    </message>
    <message>
        <source>The time all positions recorded</source>
        <translation>Die Zeit, in der alle Positionen aufzeichneten</translation>
    </message>
    <message>
        <source>Window:</source>
        <translation>Zeitfenster:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Reihe</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>Positionen</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>Add Event</source>
        <translation>Ereignis hinzufügen</translation>
    </message>
    <message>
        <source>Remove Event</source>
        <translation>Ereignis entfernen</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Enter a name for the study.</source>
        <translation>Geben Sie der Studie einen Namen.</translation>
    </message>
    <message>
        <source>Choose the channel the study maps.</source>
        <translation>Wählen Sie den Kanal, den die Studie kartiert.</translation>
    </message>
    <message>
        <source>Enter the range as two numbers.</source>
        <translation>Geben Sie den Bereich als zwei Zahlen ein.</translation>
    </message>
    <message>
        <source>The low end of the range is above the high end.</source>
        <translation>Das untere Ende des Bereichs liegt über dem oberen.</translation>
    </message>
    <message>
        <source>The window ends before it begins.</source>
        <translation>Das Zeitfenster endet, bevor es beginnt.</translation>
    </message>
    <message>
        <source>Name the position of %1.</source>
        <translation>Benennen Sie die Position von %1.</translation>
    </message>
    <message>
        <source>The row, column and level of %1 are whole numbers from 1, or empty.</source>
        <translation>Reihe, Spalte und Ebene von %1 sind ganze Zahlen ab 1 oder leer.</translation>
    </message>
    <message>
        <source>The offset of %1 is not a number.</source>
        <translation>Die Korrektur von %1 ist keine Zahl.</translation>
    </message>
    <message>
        <source>Write the time of event %1 as %2.</source>
        <translation>Schreiben Sie die Zeit von Ereignis %1 als %2.</translation>
    </message>
</context>
<context>
    <name>vl::StudyView</name>
    <message>
        <source>Print...</source>
        <translation>Drucken ...</translation>
    </message>
    <message>
        <source>Print Preview...</source>
        <translation>Druckvorschau ...</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Als PDF speichern ...</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Als PDF speichern</translation>
    </message>
    <message>
        <source>The report was not written to %1: %2</source>
        <translation>Der Bericht wurde nicht nach %1 geschrieben: %2</translation>
    </message>
    <message>
        <source>PDF File(*.pdf)</source>
        <translation>PDF-Datei (*.pdf)</translation>
    </message>
    <message>
        <source>Print Report</source>
        <translation>Bericht drucken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The report could not be printed on %1.</source>
        <translation>Der Bericht konnte nicht auf %1 gedruckt werden.</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Mapping Study Report</source>
        <translation>Bericht der Kartierungsstudie</translation>
    </message>
    <message>
        <source>Spot</source>
        <translation>Stelle</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Reihe</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Min Time</source>
        <translation>Zeit Min.</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Max Time</source>
        <translation>Zeit Max.</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Stdev</source>
        <translation>Std.-Abw.</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>Darunter</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>Darüber</translation>
    </message>
    <message>
        <source>Excursions</source>
        <translation>Abweichungen</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Leaves</source>
        <translation>Verlässt</translation>
    </message>
    <message>
        <source>Returns</source>
        <translation>Kehrt zurück</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>Wärmste</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>Kälteste</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Kurven</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>Positionen</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2 at %3</source>
        <translation>%1: %2 um %3</translation>
    </message>
    <message>
        <source>max %1, mean %2</source>
        <translation>max. %1, Mittel %2</translation>
    </message>
    <message>
        <source>max %1 at %2, mean %3</source>
        <translation>max. %1 um %2, Mittel %3</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Zeitfenster</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spreizung</translation>
    </message>
    <message>
        <source>Hot spot</source>
        <translation>Wärmste Stelle</translation>
    </message>
    <message>
        <source>Cold spot</source>
        <translation>Kälteste Stelle</translation>
    </message>
    <message>
        <source>Warmest mean</source>
        <translation>Wärmstes Mittel</translation>
    </message>
    <message>
        <source>Coldest mean</source>
        <translation>Kältestes Mittel</translation>
    </message>
    <message>
        <source>Low %1</source>
        <translation>Untergrenze %1</translation>
    </message>
    <message>
        <source>High %1</source>
        <translation>Obergrenze %1</translation>
    </message>
</context>
<context>
    <name>vl::SummaryPanel</name>
    <message>
        <source>Excursions (click one to show it)</source>
        <translation>Abweichungen (zum Anzeigen anklicken)</translation>
    </message>
    <message>
        <source>%1, %2. MKT with ΔH = %3 kJ/mol.</source>
        <translation>%1, %2. MKT mit ΔH = %3 kJ/mol.</translation>
    </message>
    <message numerus="yes">
        <source>%n samples</source>
        <translation>
            <numerusform>%n Messwert</numerusform>
            <numerusform>%n Messwerte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n excursions</source>
        <translation>
            <numerusform>%n Abweichung</numerusform>
            <numerusform>%n Abweichungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Incomplete file: %1 of %2 samples. The figures judge only these.</source>
        <translation>Unvollständige Datei: %1 von %2 Messwerten. Die Kennzahlen bewerten nur diese.</translation>
    </message>
</context>
</TS>
