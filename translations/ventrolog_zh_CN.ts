<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ventrolog developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrowserLayout</name>
    <message>
        <source>Zoom Out 10X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out 5X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out 2X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore(1x)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 2X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 5X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 10X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 1.2X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 1.5X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 4X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 8X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In 16X</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <source>Connected to the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found a valid device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument has no parameters, 
it may be a new device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The meter is recording data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To recording data,you must press the button on the meter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument is doing sampling work,
can not set the time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the time OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication failure,can not set the time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to stop recording?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument is not recording,
you do not need to stop!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to download data?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No data record,you cannot download!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Error!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>Successfully Exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not be saved!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not be opened!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not be written!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successfully Printed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HandsFreeDownloader</name>
    <message>
        <source>could not connect to the logger at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no recorded test to download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not save %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>download failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; the logger was left as it was</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>archived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not archived: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>report %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not write the report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>recording stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not stop the recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The help document was not found:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help document could not be read (%1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h2&gt;Help not available&lt;/h2&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%2&lt;/tt&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryPage</name>
    <message>
        <source>Archived tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search serial, test name, model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any verdict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logger of the selected test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tests shown%2 - library %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (first %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiving record files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tests archived, %2 already in the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files differ from their archived copies and were not archived.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files could not be read as record files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archived copy cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Archived Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open This File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library: an SQLite file, or a shared PostgreSQL library such as postgresql://user@host/dbname.
Leave empty for the default file %1.
Passwords come from ~/.pgpass or are asked for; none is stored.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Communication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing record file
Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the records and parameters to a file
Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy Trend To Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the trend chart to the clipboard
Copy Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the record list or the trend
Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print &amp;Direct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print on the current printer without asking
Print Direct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display full pages
Print Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print &amp;Report...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the test report: verdict, statistics, chart and excursions
Print Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Report (P&amp;DF)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the test report to a PDF file
Export Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MKT &amp;Activation Energy...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the activation energy of the mean kinetic temperature
MKT Activation Energy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ummary Panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the statistics and excursions beside the Data View
Summary Panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print &amp;Setup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the printer and printing options
Print Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application
Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to the instrument
Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect from the instrument
Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Read Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the parameters from the instrument
Read Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Set Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the parameters of the instrument
Set Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set &amp;Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the clock of the instrument to the computer&apos;s time
Set Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Data Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download the recorded data from the instrument
Data Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query information from the instrument and refresh the display
Query Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the recording of the instrument
Stop Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Readings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the live readings of the Communication page
Save Readings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tool Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle Status Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Caption Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the caption bar
Toggle Caption Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display program information and version number
About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the %1 page
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Communication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Library Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language changes when Ventrolog starts the next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:Connected&lt;%2&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open this record file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Loggers When &amp;Plugged In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also Write the &amp;Report PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop the Recording After Saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hands-free Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unplug and Replug the &amp;Demo Loggers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hands-free Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:%1
Can not be opened!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Record File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:%1
Successfully Printed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Report (PDF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF File(*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:%1
Export Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MKT Activation Energy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activation energy ΔH of the mean kinetic temperature (kJ/mol):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Record File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonitorDeviceUi</name>
    <message>
        <source>Record Files (*.QDRec)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParamTexts</name>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Immediately/Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Humidity Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CO2 Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEMP Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HUMI Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Param1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Param2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Param3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>File:%1
Can not be written!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer:%1
Printing failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Demo mode: emulated loggers attached</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetParamRules</name>
    <message>
        <source>The low limit must be below the high limit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 5s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 10s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 20s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 30s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 60s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UiLanguage</name>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vl::DataViewPage</name>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List &amp;&amp; Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X-Axis:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an integer between %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No records in this selection.
The record runs from %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vl::DevicePickerDialog</name>
    <message>
        <source>Select Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vl::LiveTrend</name>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Readings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow the newest reading</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vl::MonitorPage</name>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Param</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Param</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no readings to save yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel Workbook (*.xlsx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Readings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The readings could not be saved to %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vl::PrintChoiceDialog</name>
    <message>
        <source>Select Trend or Data List to Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Trend or Data List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vl::SetParametersDialog</name>
    <message>
        <source>Set Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cycle Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>℃(Celsius)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>℉(Fahrenheit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address(1-254):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Records:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work LED:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pressure Unit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Unit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature Unit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature Alarm:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound Alarm:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Humidity Alarm:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%RH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CO2 Alarm:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Param:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SampleLevel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NoiseLevel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vl::SummaryPanel</name>
    <message>
        <source>Excursions (click one to show it)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 samples, %2 excursion(s). MKT with ΔH = %3 kJ/mol.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
