<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English needs only the singular of the counted texts; the rest is the source text. -->
<TS version="2.1" language="en_US">
<context>
    <name>LibraryPage</name>
    <message numerus="yes">
        <source>Study &quot;%1&quot; saved with %n positions.</source>
        <translation>
            <numerusform>Study &quot;%1&quot; saved with %n position.</numerusform>
            <numerusform>Study &quot;%1&quot; saved with %n positions.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tests shown%1 - library %2</source>
        <translation>
            <numerusform>%n test shown%1 - library %2</numerusform>
            <numerusform>%n tests shown%1 - library %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tests archived, %1 already in the library.</source>
        <translation>
            <numerusform>%n test archived, %1 already in the library.</numerusform>
            <numerusform>%n tests archived, %1 already in the library.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files differ from their archived copies and were not archived.</source>
        <translation>
            <numerusform>%n file differs from its archived copy and was not archived.</numerusform>
            <numerusform>%n files differ from their archived copies and were not archived.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read as record files.</source>
        <translation>
            <numerusform>%n file could not be read as a record file.</numerusform>
            <numerusform>%n files could not be read as record files.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>%n file could not be read.</numerusform>
            <numerusform>%n files could not be read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n damaged archived copies were repaired.</source>
        <translation>
            <numerusform>%n damaged archived copy was repaired.</numerusform>
            <numerusform>%n damaged archived copies were repaired.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The import stopped because the library failed; %n files were not archived. Import the folder again once the library can be written.</source>
        <translation>
            <numerusform>The import stopped because the library failed; %n file was not archived. Import the folder again once the library can be written.</numerusform>
            <numerusform>The import stopped because the library failed; %n files were not archived. Import the folder again once the library can be written.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vl::SummaryPanel</name>
    <message numerus="yes">
        <source>%n samples</source>
        <translation>
            <numerusform>%n sample</numerusform>
            <numerusform>%n samples</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n excursions</source>
        <translation>
            <numerusform>%n excursion</numerusform>
            <numerusform>%n excursions</numerusform>
        </translation>
    </message>
</context>
</TS>
