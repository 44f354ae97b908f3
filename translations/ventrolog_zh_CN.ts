<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Ventrolog developers</source>
        <translation>Ventrolog 开发者</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>Ventrolog: host tool for USB data loggers.</source>
        <translation>Ventrolog：USB 数据记录仪上位机软件。</translation>
    </message>
</context>
<context>
    <name>BrowserLayout</name>
    <message>
        <source>Zoom Out 10X</source>
        <translation>缩小 10 倍</translation>
    </message>
    <message>
        <source>Zoom Out 5X</source>
        <translation>缩小 5 倍</translation>
    </message>
    <message>
        <source>Zoom Out 2X</source>
        <translation>缩小 2 倍</translation>
    </message>
    <message>
        <source>Restore(1x)</source>
        <translation>还原(1 倍)</translation>
    </message>
    <message>
        <source>Zoom In 2X</source>
        <translation>放大 2 倍</translation>
    </message>
    <message>
        <source>Zoom In 5X</source>
        <translation>放大 5 倍</translation>
    </message>
    <message>
        <source>Zoom In 10X</source>
        <translation>放大 10 倍</translation>
    </message>
    <message>
        <source>Zoom In 1.2X</source>
        <translation>放大 1.2 倍</translation>
    </message>
    <message>
        <source>Zoom In 1.5X</source>
        <translation>放大 1.5 倍</translation>
    </message>
    <message>
        <source>Zoom In 4X</source>
        <translation>放大 4 倍</translation>
    </message>
    <message>
        <source>Zoom In 8X</source>
        <translation>放大 8 倍</translation>
    </message>
    <message>
        <source>Zoom In 16X</source>
        <translation>放大 16 倍</translation>
    </message>
</context>
<context>
    <name>Channels</name>
    <message>
        <source>Temp</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Humi</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>AP</source>
        <translation>气压</translation>
    </message>
    <message>
        <source>DiffP</source>
        <translation>压差</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>噪声</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>流量</translation>
    </message>
    <message>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
    <message>
        <source>AirDensity</source>
        <translation>空气密度</translation>
    </message>
    <message>
        <source>HCHO</source>
        <translation>甲醛</translation>
    </message>
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <source>Connected to the device.</source>
        <translation>已连接到设备。</translation>
    </message>
    <message>
        <source>Not found a valid device!</source>
        <translation>未找到有效的设备！</translation>
    </message>
    <message>
        <source>Instrument has no parameters, 
it may be a new device!</source>
        <translation>仪器没有参数，
可能是新设备！</translation>
    </message>
    <message>
        <source>The meter is recording data...</source>
        <translation>仪器正在记录数据……</translation>
    </message>
    <message>
        <source>To recording data,you must press the button on the meter.</source>
        <translation>要开始记录数据，请按仪器上的按键。</translation>
    </message>
    <message>
        <source>Set the time OK</source>
        <translation>时间设置成功</translation>
    </message>
    <message>
        <source>Communication failure,can not set the time!</source>
        <translation>通信失败，无法设置时间！</translation>
    </message>
    <message>
        <source>Are you sure to stop recording?</source>
        <translation>确定要停止记录吗？</translation>
    </message>
    <message>
        <source>The instrument is not recording,
you do not need to stop!</source>
        <translation>仪器没有在记录，
无需停止！</translation>
    </message>
    <message>
        <source>Are you sure to download data?</source>
        <translation>确定要下载数据吗？</translation>
    </message>
    <message>
        <source>No data record,you cannot download!</source>
        <translation>没有数据记录，无法下载！</translation>
    </message>
    <message>
        <source>Downloading, please wait...</source>
        <translation>正在下载，请稍候……</translation>
    </message>
    <message>
        <source>Download Error!</source>
        <translation>下载出错！</translation>
    </message>
    <message>
        <source>The test was not saved; the parameters were not written.</source>
        <translation>测试未保存，参数未写入。</translation>
    </message>
    <message>
        <source>The instrument is doing sampling work,
can not set the time!
Stop the recording first (Stop Recording), then set the time.</source>
        <translation>仪器正在采样，
无法设置时间！
请先停止记录（停止记录），再设置时间。</translation>
    </message>
    <message>
        <source>The stop was sent, but the logger did not answer. Read the parameters to see whether it stopped.</source>
        <translation>已发送停止命令，但记录仪没有应答。请读取参数以确认它是否已停止。</translation>
    </message>
    <message>
        <source>The logger is still recording. Try Stop Recording again.</source>
        <translation>记录仪仍在记录。请再次尝试“停止记录”。</translation>
    </message>
    <message>
        <source>Recording stopped.</source>
        <translation>记录已停止。</translation>
    </message>
</context>
<context>
    <name>Excursions</name>
    <message>
        <source>low</source>
        <translation>偏低</translation>
    </message>
    <message>
        <source>high</source>
        <translation>偏高</translation>
    </message>
</context>
<context>
    <name>ExportDialogs</name>
    <message>
        <source>Excel File(*.xlsx)</source>
        <translation>Excel 文件(*.xlsx)</translation>
    </message>
    <message>
        <source>Text File(*.txt)</source>
        <translation>文本文件(*.txt)</translation>
    </message>
    <message>
        <source>CSV File(*.csv)</source>
        <translation>CSV 文件(*.csv)</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>Successfully Exported.</source>
        <translation>导出成功。</translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation>导出失败！</translation>
    </message>
    <message>
        <source>Can not be saved!</source>
        <translation>无法保存！</translation>
    </message>
    <message>
        <source>Can not be opened!</source>
        <translation>无法打开！</translation>
    </message>
    <message>
        <source>Can not be written!</source>
        <translation>无法写入！</translation>
    </message>
    <message>
        <source>Successfully Printed.</source>
        <translation>打印成功。</translation>
    </message>
    <message>
        <source>File:%1</source>
        <translation>文件：%1</translation>
    </message>
</context>
<context>
    <name>HandsFreeController</name>
    <message>
        <source>Download Loggers When &amp;Plugged In</source>
        <translation>插入时下载记录仪(&amp;P)</translation>
    </message>
    <message>
        <source>Also Write the &amp;Report PDF</source>
        <translation>同时写入报告 PDF(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Stop the Recording After Saving</source>
        <translation>保存后停止记录(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Hands-free Downloads</source>
        <translation>自动下载(&amp;H)</translation>
    </message>
    <message>
        <source>Unplug and Replug the &amp;Demo Loggers</source>
        <translation>拔下并重新插入演示记录仪(&amp;D)</translation>
    </message>
    <message>
        <source>Hands-free Downloads</source>
        <translation>自动下载</translation>
    </message>
    <message>
        <source>Hands-free on</source>
        <translation>自动下载已开启</translation>
    </message>
    <message>
        <source>Loggers plugged in are downloaded: Tools &gt; Hands-free Downloads</source>
        <translation>插入的记录仪会被自动下载：工具 &gt; 自动下载</translation>
    </message>
</context>
<context>
    <name>HandsFreeDownloader</name>
    <message>
        <source>could not connect to the logger at %1</source>
        <translation>无法连接 %1 处的记录仪</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>no recorded test to download</source>
        <translation>没有可下载的已记录测试</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>could not save %1</source>
        <translation>无法保存 %1</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>; the logger was left as it was</source>
        <translation>；记录仪保持原状</translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>archived</source>
        <translation>已归档</translation>
    </message>
    <message>
        <source>not archived: %1</source>
        <translation>未归档：%1</translation>
    </message>
    <message>
        <source>report %1</source>
        <translation>报告 %1</translation>
    </message>
    <message>
        <source>could not write the report</source>
        <translation>无法写入报告</translation>
    </message>
    <message>
        <source>recording stopped</source>
        <translation>记录已停止</translation>
    </message>
    <message>
        <source>could not stop the recording</source>
        <translation>无法停止记录</translation>
    </message>
    <message>
        <source>done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>already archived</source>
        <translation>已归档</translation>
    </message>
    <message>
        <source>archived %1</source>
        <translation>已归档 %1</translation>
    </message>
    <message>
        <source>%1 not archived: %2</source>
        <translation>%1 未归档：%2</translation>
    </message>
    <message>
        <source>already saved %1</source>
        <translation>已保存过 %1</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The help document was not found:</source>
        <translation>未找到帮助文档：</translation>
    </message>
    <message>
        <source>The help document could not be read (%1):</source>
        <translation>无法读取帮助文档（%1）：</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Help not available&lt;/h2&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%2&lt;/tt&gt;&lt;/p&gt;</source>
        <translation>&lt;h2&gt;帮助不可用&lt;/h2&gt;&lt;p&gt;%1&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%2&lt;/tt&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HistoryEvent</name>
    <message>
        <source>download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>repair</source>
        <translation>修复</translation>
    </message>
    <message>
        <source>open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>report</source>
        <translation>报告</translation>
    </message>
    <message>
        <source>set-parameters</source>
        <translation>设置参数</translation>
    </message>
    <message>
        <source>set-time</source>
        <translation>设置时间</translation>
    </message>
    <message>
        <source>stop-recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>study-created</source>
        <translation>创建研究</translation>
    </message>
    <message>
        <source>study-changed</source>
        <translation>修改研究</translation>
    </message>
    <message>
        <source>study-reported</source>
        <translation>研究报告</translation>
    </message>
</context>
<context>
    <name>Legend</name>
    <message>
        <source>Low Alarm(T)</source>
        <translation>温度下限</translation>
    </message>
    <message>
        <source>High Alarm(T)</source>
        <translation>温度上限</translation>
    </message>
    <message>
        <source>Low Alarm(RH)</source>
        <translation>湿度下限</translation>
    </message>
    <message>
        <source>High Alarm(RH)</source>
        <translation>湿度上限</translation>
    </message>
    <message>
        <source>Low Alarm(dB)</source>
        <translation>噪声下限</translation>
    </message>
    <message>
        <source>High Alarm(dB)</source>
        <translation>噪声上限</translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation>甲醛报警</translation>
    </message>
    <message>
        <source>CO2 Alarm</source>
        <translation>CO2 报警</translation>
    </message>
</context>
<context>
    <name>LibraryLocation</name>
    <message>
        <source>no library given</source>
        <translation>未指定库</translation>
    </message>
    <message>
        <source>not a valid PostgreSQL URL</source>
        <translation>不是有效的 PostgreSQL URL</translation>
    </message>
    <message>
        <source>unknown URL option &quot;%1&quot;</source>
        <translation>未知的 URL 选项“%1”</translation>
    </message>
    <message>
        <source>the URL names no database</source>
        <translation>URL 未指定数据库</translation>
    </message>
    <message>
        <source>unknown library URL scheme</source>
        <translation>未知的库 URL 协议</translation>
    </message>
    <message>
        <source>the URL names no file</source>
        <translation>URL 未指定文件</translation>
    </message>
</context>
<context>
    <name>LibraryPage</name>
    <message>
        <source>The report was not recorded in the library: %1</source>
        <translation>报告未记录到库中：%1</translation>
    </message>
    <message>
        <source>Archived tests</source>
        <translation>已归档的测试</translation>
    </message>
    <message>
        <source>Search serial, test name, model</source>
        <translation>搜索序列号、测试名称、型号</translation>
    </message>
    <message>
        <source>All models</source>
        <translation>所有型号</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>开始于</translation>
    </message>
    <message>
        <source>to</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Any verdict</source>
        <translation>任意结论</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>导入文件夹……</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>测试名称</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>样本数</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>结论</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>归档时间</translation>
    </message>
    <message>
        <source>Tests</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Selected test</source>
        <translation>所选测试</translation>
    </message>
    <message>
        <source>Logger of the selected test</source>
        <translation>所选测试的记录仪</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>记录仪</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Library Password</source>
        <translation>库密码</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>%1 的密码：</translation>
    </message>
    <message>
        <source>The library cannot be opened: %1</source>
        <translation>无法打开库：%1</translation>
    </message>
    <message>
        <source> (first %1)</source>
        <translation>（前 %1 个）</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>导入文件夹</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>库</translation>
    </message>
    <message>
        <source>Archiving record files...</source>
        <translation>正在归档记录文件……</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The archived copy cannot be read: %1</source>
        <translation>无法读取归档副本：%1</translation>
    </message>
    <message>
        <source>Record File</source>
        <translation>记录文件</translation>
    </message>
    <message>
        <source>Open Archived Copy</source>
        <translation>打开归档副本</translation>
    </message>
    <message>
        <source>Open This File</source>
        <translation>打开此文件</translation>
    </message>
    <message numerus="yes">
        <source>%n tests shown%1 - library %2</source>
        <translation>
            <numerusform>显示 %n 个测试%1 - 库 %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tests archived, %1 already in the library.</source>
        <translation>
            <numerusform>已归档 %n 个测试，%1 个已在库中。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files differ from their archived copies and were not archived.</source>
        <translation>
            <numerusform>%n 个文件与其归档副本不同，未归档。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read as record files.</source>
        <translation>
            <numerusform>%n 个文件无法作为记录文件读取。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>%n 个文件无法读取。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n damaged archived copies were repaired.</source>
        <translation>
            <numerusform>已修复 %n 个损坏的归档副本。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The import stopped because the library failed; %n files were not archived. Import the folder again once the library can be written.</source>
        <translation>
            <numerusform>库出错，导入已停止；%n 个文件未归档。库可写入后请重新导入该文件夹。</numerusform>
        </translation>
    </message>
    <message>
        <source> - read only: nothing will be recorded</source>
        <translation> - 只读：不会记录任何内容</translation>
    </message>
    <message>
        <source>New Mapping Study...</source>
        <translation>新建分布验证研究...</translation>
    </message>
    <message>
        <source>Map a room with the selected tests, one per logger position</source>
        <translation>用所选测试为房间做分布验证，每个记录仪位置一个</translation>
    </message>
    <message>
        <source>New Mapping Study</source>
        <translation>新建分布验证研究</translation>
    </message>
    <message>
        <source>The library already holds a study named &quot;%1&quot;. Replace it?</source>
        <translation>库中已有名为“%1”的研究。要替换吗？</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>The study was not saved: %1</source>
        <translation>研究未保存：%1</translation>
    </message>
    <message numerus="yes">
        <source>Study &quot;%1&quot; saved with %n positions.</source>
        <translation>
            <numerusform>研究“%1”已保存，共 %n 个位置。</numerusform>
        </translation>
    </message>
    <message>
        <source>Mapping Studies</source>
        <translation>分布验证研究</translation>
    </message>
    <message>
        <source>No studies in the library</source>
        <translation>库中没有研究</translation>
    </message>
    <message>
        <source>Mapping Study</source>
        <translation>分布验证研究</translation>
    </message>
    <message>
        <source>The study cannot be shown: %1</source>
        <translation>无法显示该研究：%1</translation>
    </message>
    <message>
        <source>the library holds no study of that name</source>
        <translation>库中没有该名称的研究</translation>
    </message>
    <message>
        <source>%1 - Mapping Study - Ventrolog</source>
        <translation>%1 - 分布验证研究 - Ventrolog</translation>
    </message>
    <message>
        <source>The demo study was not written: %1</source>
        <translation>演示研究未写入：%1</translation>
    </message>
    <message>
        <source>Compare...</source>
        <translation>比较...</translation>
    </message>
    <message>
        <source>Show one channel of the selected tests on one time axis, with their statistics</source>
        <translation>在同一时间轴上显示所选测试的一个通道及其统计</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>The archived test %1 is missing or damaged.</source>
        <translation>存档的测试 %1 缺失或已损坏。</translation>
    </message>
    <message>
        <source>Compare - Ventrolog</source>
        <translation>比较 - Ventrolog</translation>
    </message>
    <message>
        <source>The selected tests cannot be compared: %1</source>
        <translation>所选测试无法比较：%1</translation>
    </message>
    <message>
        <source>Nothing is being recorded in the library: %1</source>
        <translation>当前未向库中记录任何内容：%1</translation>
    </message>
    <message numerus="yes">
        <source>%n records wait to be written to the library.</source>
        <translation>
            <numerusform>%n 条记录等待写入库。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files are incomplete (shorter than their header says) and were not archived; import them again once they are whole.</source>
        <translation>
            <numerusform>%n 个文件不完整（比文件头所述的短），未归档；文件完整后请重新导入。</numerusform>
        </translation>
    </message>
    <message>
        <source>the library %1 can only be read</source>
        <translation>库 %1 为只读</translation>
    </message>
    <message>
        <source>the library %1 can only be read: %2</source>
        <translation>库 %1 为只读：%2</translation>
    </message>
    <message>
        <source>Demo mode records into a library of its own, %1. The library set here is used when the program runs without --demo.</source>
        <translation>演示模式记录到它自己的库 %1 中。此处设置的库在程序不带 --demo 运行时使用。</translation>
    </message>
</context>
<context>
    <name>LibrarySettingsDialog</name>
    <message>
        <source>Library Settings</source>
        <translation>库设置</translation>
    </message>
    <message>
        <source>Library: an SQLite file, or a shared PostgreSQL library such as postgresql://user@host/dbname.
Leave empty for the default file %1.
Passwords come from ~/.pgpass or are asked for; none is stored.</source>
        <translation>库：一个 SQLite 文件，或共享的 PostgreSQL 库，例如 postgresql://user@host/dbname。
留空则使用默认文件 %1。
密码来自 ~/.pgpass 或在需要时询问；不会保存任何密码。</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>浏览(&amp;B)……</translation>
    </message>
    <message>
        <source>Library File</source>
        <translation>库文件</translation>
    </message>
    <message>
        <source>Libraries (*.sqlite);;All files (*)</source>
        <translation>库 (*.sqlite);;所有文件 (*)</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>选择(&amp;C)</translation>
    </message>
    <message>
        <source>%1 is a folder. Name a library file in it, such as library.sqlite.</source>
        <translation>%1 是一个文件夹。请指定其中的库文件，例如 library.sqlite。</translation>
    </message>
    <message>
        <source>There is no library at %1.

Create a new, empty library there?</source>
        <translation>%1 处没有库。

要在那里创建一个新的空库吗？</translation>
    </message>
    <message>
        <source>There is no library at %1, and no folder %2.

Create the folder and a new, empty library there?</source>
        <translation>%1 处没有库，也没有文件夹 %2。

要创建该文件夹并在其中创建一个新的空库吗？</translation>
    </message>
</context>
<context>
    <name>ListHeaders</name>
    <message>
        <source>Temp</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>HUMI</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>AP</source>
        <translation>气压</translation>
    </message>
    <message>
        <source>DiffP</source>
        <translation>压差</translation>
    </message>
    <message>
        <source>Noise(dB)</source>
        <translation>噪声(dB)</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>流量</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Min Time</source>
        <translation>最小值时间</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Max Time</source>
        <translation>最大值时间</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>Stdev</source>
        <translation>标准差</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>High</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>低于下限</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>高于上限</translation>
    </message>
    <message>
        <source>Excursions</source>
        <translation>超限次数</translation>
    </message>
    <message>
        <source>Record Parameters</source>
        <translation>记录参数</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>样本数</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>持续时间</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>峰值</translation>
    </message>
</context>
<context>
    <name>LoggerQuestions</name>
    <message>
        <source>Writing the parameters starts a new test and erases the readings on the logger.
Readings not saved in a record file: %1</source>
        <translation>写入参数将开始新的测试，并清除记录仪中的读数。
未保存到记录文件的读数：%1</translation>
    </message>
    <message>
        <source>Download them first?</source>
        <translation>先下载这些读数吗？</translation>
    </message>
    <message>
        <source>Download First</source>
        <translation>先下载</translation>
    </message>
    <message>
        <source>Write Anyway</source>
        <translation>仍然写入</translation>
    </message>
    <message>
        <source>Discard the downloaded test?</source>
        <translation>丢弃已下载的测试吗？</translation>
    </message>
    <message>
        <source>It is not saved in a record file.</source>
        <translation>该测试尚未保存到记录文件。</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>丢弃</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Communication</source>
        <translation>通信</translation>
    </message>
    <message>
        <source>Data View</source>
        <translation>数据查看</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>库</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>Open an existing record file
Open</source>
        <translation>打开已有的记录文件
打开</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>导出(&amp;E)...</translation>
    </message>
    <message>
        <source>Export the records and parameters to a file
Export</source>
        <translation>将记录和参数导出到文件
导出</translation>
    </message>
    <message>
        <source>&amp;Copy Trend To Clipboard</source>
        <translation>复制趋势图到剪贴板(&amp;C)</translation>
    </message>
    <message>
        <source>Copy the trend chart to the clipboard
Copy Trend</source>
        <translation>将趋势图复制到剪贴板
复制趋势图</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>打印(&amp;P)...</translation>
    </message>
    <message>
        <source>Print the record list or the trend
Print</source>
        <translation>打印记录列表或趋势图
打印</translation>
    </message>
    <message>
        <source>Print &amp;Direct</source>
        <translation>直接打印(&amp;D)</translation>
    </message>
    <message>
        <source>Print on the current printer without asking
Print Direct</source>
        <translation>不询问直接在当前打印机上打印
直接打印</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>打印预览(&amp;V)...</translation>
    </message>
    <message>
        <source>Display full pages
Print Preview</source>
        <translation>显示整页
打印预览</translation>
    </message>
    <message>
        <source>Print &amp;Report...</source>
        <translation>打印报告(&amp;R)...</translation>
    </message>
    <message>
        <source>Print the test report: verdict, statistics, chart and excursions
Print Report</source>
        <translation>打印测试报告：结论、统计、图表和超限
打印报告</translation>
    </message>
    <message>
        <source>Export Report (P&amp;DF)...</source>
        <translation>导出报告(PDF)(&amp;D)...</translation>
    </message>
    <message>
        <source>Write the test report to a PDF file
Export Report</source>
        <translation>将测试报告写入 PDF 文件
导出报告</translation>
    </message>
    <message>
        <source>MKT &amp;Activation Energy...</source>
        <translation>MKT 活化能(&amp;A)...</translation>
    </message>
    <message>
        <source>Set the activation energy of the mean kinetic temperature
MKT Activation Energy</source>
        <translation>设置平均动力学温度的活化能
MKT 活化能</translation>
    </message>
    <message>
        <source>S&amp;ummary Panel</source>
        <translation>摘要面板(&amp;U)</translation>
    </message>
    <message>
        <source>Show the statistics and excursions beside the Data View
Summary Panel</source>
        <translation>在数据查看旁显示统计和超限
摘要面板</translation>
    </message>
    <message>
        <source>Print &amp;Setup...</source>
        <translation>打印设置(&amp;S)...</translation>
    </message>
    <message>
        <source>Change the printer and printing options
Print Setup</source>
        <translation>更改打印机和打印选项
打印设置</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Quit the application
Exit</source>
        <translation>退出应用程序
退出</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>连接(&amp;C)</translation>
    </message>
    <message>
        <source>Connect to the instrument
Connect</source>
        <translation>连接到仪器
连接</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>断开(&amp;D)</translation>
    </message>
    <message>
        <source>Disconnect from the instrument
Disconnect</source>
        <translation>断开与仪器的连接
断开</translation>
    </message>
    <message>
        <source>&amp;Read Parameters</source>
        <translation>读取参数(&amp;R)</translation>
    </message>
    <message>
        <source>Read the parameters from the instrument
Read Parameters</source>
        <translation>从仪器读取参数
读取参数</translation>
    </message>
    <message>
        <source>&amp;Set Parameters</source>
        <translation>设置参数(&amp;S)</translation>
    </message>
    <message>
        <source>Set the parameters of the instrument
Set Parameters</source>
        <translation>设置仪器的参数
设置参数</translation>
    </message>
    <message>
        <source>Set &amp;Time</source>
        <translation>设置时间(&amp;T)</translation>
    </message>
    <message>
        <source>Set the clock of the instrument to the computer&apos;s time
Set Time</source>
        <translation>将仪器时钟设为电脑时间
设置时间</translation>
    </message>
    <message>
        <source>Download the recorded data from the instrument
Data Download</source>
        <translation>从仪器下载已记录的数据
数据下载</translation>
    </message>
    <message>
        <source>Query Refresh</source>
        <translation>查询刷新</translation>
    </message>
    <message>
        <source>Query information from the instrument and refresh the display
Query Refresh</source>
        <translation>从仪器查询信息并刷新显示
查询刷新</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Stop the recording of the instrument
Stop Recording</source>
        <translation>停止仪器的记录
停止记录</translation>
    </message>
    <message>
        <source>Save Readings…</source>
        <translation>保存读数…</translation>
    </message>
    <message>
        <source>Save the live readings of the Communication page
Save Readings</source>
        <translation>保存通信页面的实时读数
保存读数</translation>
    </message>
    <message>
        <source>&amp;Tool Bar</source>
        <translation>工具栏(&amp;T)</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>显示或隐藏工具栏
切换工具栏</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle Status Bar</source>
        <translation>显示或隐藏状态栏
切换状态栏</translation>
    </message>
    <message>
        <source>&amp;Caption Bar</source>
        <translation>标题栏(&amp;C)</translation>
    </message>
    <message>
        <source>Show or hide the caption bar
Toggle Caption Bar</source>
        <translation>显示或隐藏标题栏
切换标题栏</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>关于...</translation>
    </message>
    <message>
        <source>Display program information and version number
About</source>
        <translation>显示程序信息和版本号
关于</translation>
    </message>
    <message>
        <source>Show the %1 page
%1</source>
        <translation>显示“%1”页面
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Communication</source>
        <translation>通信(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Library Settings...</source>
        <translation>库设置(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>The language changes when Ventrolog starts the next time.</source>
        <translation>语言将在下次启动 Ventrolog 时更改。</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>%1:Connected&lt;%2&gt;</source>
        <translation>%1:已连接&lt;%2&gt;</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>已断开</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>快捷方式</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>无设备</translation>
    </message>
    <message>
        <source>%1:Disconnected</source>
        <translation>%1:已断开</translation>
    </message>
    <message>
        <source>Open Record File</source>
        <translation>打开记录文件</translation>
    </message>
    <message>
        <source>Export Report (PDF)</source>
        <translation>导出报告(PDF)</translation>
    </message>
    <message>
        <source>PDF File(*.pdf)</source>
        <translation>PDF 文件(*.pdf)</translation>
    </message>
    <message>
        <source>Are you sure to exit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>Save Record File</source>
        <translation>保存记录文件</translation>
    </message>
    <message>
        <source>Record File(*.QDRec) (*.QDRec)</source>
        <translation>记录文件(*.QDRec) (*.QDRec)</translation>
    </message>
    <message>
        <source>Data Do&amp;wnload</source>
        <translation>数据下载(&amp;W)</translation>
    </message>
    <message>
        <source>Meter</source>
        <translation>仪表</translation>
    </message>
    <message>
        <source>Demo &amp;Mapping Study</source>
        <translation>演示分布验证研究(&amp;M)</translation>
    </message>
    <message>
        <source>Nothing is being recorded in the library: %1</source>
        <translation>当前未向库中记录任何内容：%1</translation>
    </message>
    <message>
        <source>recording</source>
        <translation>正在记录</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>no test</source>
        <translation>无测试</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>无应答</translation>
    </message>
</context>
<context>
    <name>MonitorDeviceUi</name>
    <message>
        <source>Record Files (*.QDRec)</source>
        <translation>记录文件 (*.QDRec)</translation>
    </message>
</context>
<context>
    <name>ParamTexts</name>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Test Name</source>
        <translation>测试名称</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Setting Time</source>
        <translation>设置时间</translation>
    </message>
    <message>
        <source>Total Records</source>
        <translation>总记录数</translation>
    </message>
    <message>
        <source>Record Interval</source>
        <translation>记录间隔</translation>
    </message>
    <message>
        <source>Work LED</source>
        <translation>工作指示灯</translation>
    </message>
    <message>
        <source>Immediately/Manual</source>
        <translation>立即/手动</translation>
    </message>
    <message>
        <source>Temperature Alarm</source>
        <translation>温度报警</translation>
    </message>
    <message>
        <source>Humidity Alarm</source>
        <translation>湿度报警</translation>
    </message>
    <message>
        <source>Noise Alarm</source>
        <translation>噪声报警</translation>
    </message>
    <message>
        <source>CO2 Alarm</source>
        <translation>CO2 报警</translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation>HCHO 报警</translation>
    </message>
    <message>
        <source>Alarm Mode</source>
        <translation>报警方式</translation>
    </message>
    <message>
        <source>Sample Level</source>
        <translation>采样速度</translation>
    </message>
    <message>
        <source>Noise Level</source>
        <translation>频率计权</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>Test Records</source>
        <translation>测试记录数</translation>
    </message>
    <message>
        <source>TEMP Alarm</source>
        <translation>温度报警状态</translation>
    </message>
    <message>
        <source>HUMI Alarm</source>
        <translation>湿度报警状态</translation>
    </message>
    <message>
        <source>Flow Param1</source>
        <translation>流量参数 1</translation>
    </message>
    <message>
        <source>Flow Param2</source>
        <translation>流量参数 2</translation>
    </message>
    <message>
        <source>Flow Param3</source>
        <translation>流量参数 3</translation>
    </message>
</context>
<context>
    <name>ParamValues</name>
    <message>
        <source>Cycle Record</source>
        <translation>循环记录</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>No flash</source>
        <translation>不闪烁</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Every 5s</source>
        <translation>每 5 秒</translation>
    </message>
    <message>
        <source>Every 10s</source>
        <translation>每 10 秒</translation>
    </message>
    <message>
        <source>Every 20s</source>
        <translation>每 20 秒</translation>
    </message>
    <message>
        <source>Every 30s</source>
        <translation>每 30 秒</translation>
    </message>
    <message>
        <source>Every 60s</source>
        <translation>每 60 秒</translation>
    </message>
    <message>
        <source>Slow flash</source>
        <translation>慢闪</translation>
    </message>
    <message>
        <source>Fast flash</source>
        <translation>快闪</translation>
    </message>
    <message>
        <source>Min.</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>立即</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Low(dB)</source>
        <translation>下限(dB)</translation>
    </message>
    <message>
        <source>High(dB)</source>
        <translation>上限(dB)</translation>
    </message>
    <message>
        <source>Low(T)</source>
        <translation>下限(T)</translation>
    </message>
    <message>
        <source>High(T)</source>
        <translation>上限(T)</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Low(RH)</source>
        <translation>下限(RH)</translation>
    </message>
    <message>
        <source>High(RH)</source>
        <translation>上限(RH)</translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>File:%1
Can not be written!</source>
        <translation>文件：%1
无法写入！</translation>
    </message>
    <message>
        <source>Printer:%1
Printing failed!</source>
        <translation>打印机：%1
打印失败！</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Demo mode: emulated loggers attached</source>
        <translation>演示模式：已连接模拟记录仪</translation>
    </message>
</context>
<context>
    <name>RecordOpener</name>
    <message>
        <source>File:%1
Can not be opened!</source>
        <translation>文件：%1
无法打开！</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>最近的文件</translation>
    </message>
    <message>
        <source>Open this record file</source>
        <translation>打开此记录文件</translation>
    </message>
</context>
<context>
    <name>RecordOutput</name>
    <message>
        <source>File:%1
Successfully Printed.</source>
        <translation>文件：%1
打印成功。</translation>
    </message>
    <message>
        <source>Print Report</source>
        <translation>打印报告</translation>
    </message>
    <message>
        <source>File:%1
Export Failed!</source>
        <translation>文件：%1
导出失败！</translation>
    </message>
    <message>
        <source>MKT Activation Energy</source>
        <translation>MKT 活化能</translation>
    </message>
    <message>
        <source>Activation energy ΔH of the mean kinetic temperature (kJ/mol):</source>
        <translation>平均动力学温度的活化能 ΔH（kJ/mol）：</translation>
    </message>
</context>
<context>
    <name>SetParamRules</name>
    <message>
        <source>No flash</source>
        <translation>不闪烁</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Every 5s</source>
        <translation>每 5 秒</translation>
    </message>
    <message>
        <source>Every 10s</source>
        <translation>每 10 秒</translation>
    </message>
    <message>
        <source>Every 20s</source>
        <translation>每 20 秒</translation>
    </message>
    <message>
        <source>Every 30s</source>
        <translation>每 30 秒</translation>
    </message>
    <message>
        <source>Every 60s</source>
        <translation>每 60 秒</translation>
    </message>
    <message>
        <source>Slow flash</source>
        <translation>慢闪</translation>
    </message>
    <message>
        <source>Fast flash</source>
        <translation>快闪</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>天</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>%1%2</source>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>below the high limit</source>
        <translation>须低于上限</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>%1 到 %2 之间的整数</translation>
    </message>
    <message>
        <source>a number from %1 to %2</source>
        <translation>%1 到 %2 之间的数</translation>
    </message>
    <message>
        <source>at most %1 characters</source>
        <translation>最多 %1 个字符</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Total records</source>
        <translation>总记录数</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>间隔</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>测试名称</translation>
    </message>
    <message>
        <source>Temperature low</source>
        <translation>温度下限</translation>
    </message>
    <message>
        <source>Temperature high</source>
        <translation>温度上限</translation>
    </message>
    <message>
        <source>Humidity low</source>
        <translation>湿度下限</translation>
    </message>
    <message>
        <source>Humidity high</source>
        <translation>湿度上限</translation>
    </message>
    <message>
        <source>HCHO high</source>
        <translation>甲醛上限</translation>
    </message>
    <message>
        <source>CO2 high</source>
        <translation>CO2 上限</translation>
    </message>
    <message>
        <source>Sound low</source>
        <translation>噪声下限</translation>
    </message>
    <message>
        <source>Sound high</source>
        <translation>噪声上限</translation>
    </message>
    <message>
        <source>Flow k1</source>
        <translation>流量 k1</translation>
    </message>
    <message>
        <source>Flow k2</source>
        <translation>流量 k2</translation>
    </message>
    <message>
        <source>Flow k3</source>
        <translation>流量 k3</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>a positive whole number</source>
        <translation>正整数</translation>
    </message>
</context>
<context>
    <name>UiLanguage</name>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
</context>
<context>
    <name>Units</name>
    <message>
        <source>%RH</source>
        <translation>%RH</translation>
    </message>
</context>
<context>
    <name>Verdict</name>
    <message>
        <source>ALARM</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>通过</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>不通过</translation>
    </message>
</context>
<context>
    <name>vl::CompareView</name>
    <message>
        <source>&amp;Channel:</source>
        <translation>通道(&amp;C):</translation>
    </message>
    <message>
        <source>C&amp;hart:</source>
        <translation>图表(&amp;H):</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>&amp;Fit All</source>
        <translation>全部显示(&amp;F)</translation>
    </message>
    <message>
        <source>Show every curve whole (Home)</source>
        <translation>完整显示所有曲线（Home）</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>测试名称</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>Time below</source>
        <translation>低于下限时长</translation>
    </message>
    <message>
        <source>Time above</source>
        <translation>高于上限时长</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>结论</translation>
    </message>
    <message>
        <source>Uncheck a test to hide its curve</source>
        <translation>取消勾选测试即可隐藏其曲线</translation>
    </message>
    <message>
        <source>Low limit %1</source>
        <translation>下限 %1</translation>
    </message>
    <message>
        <source>High limit %1</source>
        <translation>上限 %1</translation>
    </message>
</context>
<context>
    <name>vl::Comparison</name>
    <message>
        <source>%1 is not a record file</source>
        <translation>%1 不是记录文件</translation>
    </message>
    <message>
        <source>The tests have no channel in common</source>
        <translation>这些测试没有共同的通道</translation>
    </message>
    <message>
        <source>%1 has no channel &quot;%2&quot;</source>
        <translation>%1 没有通道“%2”</translation>
    </message>
    <message>
        <source>no unit</source>
        <translation>无单位</translation>
    </message>
    <message>
        <source>%1 records %2 in %3, but %4 in %5</source>
        <translation>%1 以 %3 记录 %2，而 %4 以 %5 记录</translation>
    </message>
</context>
<context>
    <name>vl::DataViewPage</name>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>List &amp;&amp; Trend</source>
        <translation>列表和趋势</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>趋势</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>最近</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>天</translation>
    </message>
    <message>
        <source>Months</source>
        <translation>月</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>X-Axis:</source>
        <translation>X 轴：</translation>
    </message>
    <message>
        <source>Y-Axis:</source>
        <translation>Y 轴：</translation>
    </message>
    <message>
        <source>Node Tag</source>
        <translation>节点标记</translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation>请输入整数。</translation>
    </message>
    <message>
        <source>Enter an integer between %1 and %2.</source>
        <translation>请输入 %1 到 %2 之间的整数。</translation>
    </message>
    <message>
        <source>No records in this selection.
The record runs from %1 to %2.</source>
        <translation>此选择中没有记录。
记录时间从 %1 到 %2。</translation>
    </message>
    <message>
        <source>Current date[%1],forward %2 days</source>
        <translation>当前日期[%1]，向前 %2 天</translation>
    </message>
    <message>
        <source>Current date[%1],forward %2 months</source>
        <translation>当前日期[%1]，向前 %2 个月</translation>
    </message>
    <message>
        <source>Date from[%1] to [%2]</source>
        <translation>日期从[%1]到[%2]</translation>
    </message>
    <message>
        <source>SN:%1 Test Name:%2 </source>
        <translation>序列号:%1 测试名称:%2 </translation>
    </message>
    <message>
        <source>%1 Total Records:%2 Browse:%3 Records:%4</source>
        <translation>%1 总记录数:%2 浏览:%3 记录数:%4</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Chart: &amp;Dark</source>
        <translation>图表：深色(&amp;D)</translation>
    </message>
    <message>
        <source>Chart: Li&amp;ght</source>
        <translation>图表：浅色(&amp;G)</translation>
    </message>
    <message>
        <source>Dates: MM-DD-YY (logger)</source>
        <translation>日期：MM-DD-YY（记录仪）</translation>
    </message>
    <message>
        <source>Dates: YYYY-MM-DD (ISO 8601)</source>
        <translation>日期：YYYY-MM-DD（ISO 8601）</translation>
    </message>
</context>
<context>
    <name>vl::DevicePickerDialog</name>
    <message>
        <source>Select Device</source>
        <translation>选择设备</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>设备：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Test name</source>
        <translation>测试名称</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
</context>
<context>
    <name>vl::LiveTrend</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>Save Readings…</source>
        <translation>保存读数…</translation>
    </message>
    <message>
        <source>Follow the newest reading</source>
        <translation>跟随最新读数</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>1 分钟</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 分钟</translation>
    </message>
    <message>
        <source>1 h</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>6 h</source>
        <translation>6 小时</translation>
    </message>
    <message>
        <source>Zoomed</source>
        <translation>已缩放</translation>
    </message>
    <message>
        <source>Time shown; the wheel zooms about the pointer, a drag pans</source>
        <translation>显示的时间范围；滚轮以指针为中心缩放，拖动可平移</translation>
    </message>
</context>
<context>
    <name>vl::MonitorPage</name>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation>设置时间</translation>
    </message>
    <message>
        <source>Read Param</source>
        <translation>读取参数</translation>
    </message>
    <message>
        <source>Set Param</source>
        <translation>设置参数</translation>
    </message>
    <message>
        <source>Data Download</source>
        <translation>数据下载</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Auto Refresh</source>
        <translation>自动刷新</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>间隔：</translation>
    </message>
    <message>
        <source>Setting Parameters</source>
        <translation>设置参数</translation>
    </message>
    <message>
        <source>Record Parameters</source>
        <translation>记录参数</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>无法写入文件。</translation>
    </message>
    <message>
        <source>There are no readings to save yet.</source>
        <translation>尚无可保存的读数。</translation>
    </message>
    <message>
        <source>Excel Workbook (*.xlsx)</source>
        <translation>Excel 工作簿 (*.xlsx)</translation>
    </message>
    <message>
        <source>Save Readings</source>
        <translation>保存读数</translation>
    </message>
    <message>
        <source>The readings could not be saved to %1.
%2</source>
        <translation>无法将读数保存到 %1。
%2</translation>
    </message>
    <message>
        <source>Last reading %1</source>
        <translation>最后读数 %1</translation>
    </message>
</context>
<context>
    <name>vl::PrintChoiceDialog</name>
    <message>
        <source>Select Trend or Data List to Preview</source>
        <translation>选择要预览的趋势图或数据列表</translation>
    </message>
    <message>
        <source>Select Trend or Data List</source>
        <translation>选择趋势图或数据列表</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>趋势</translation>
    </message>
    <message>
        <source>Data List</source>
        <translation>数据列表</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
</context>
<context>
    <name>vl::ProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>vl::SetParametersDialog</name>
    <message>
        <source>Set Parameters</source>
        <translation>设置参数</translation>
    </message>
    <message>
        <source>HCHO Alarm</source>
        <translation>HCHO 报警</translation>
    </message>
    <message>
        <source>Cycle Record</source>
        <translation>循环记录</translation>
    </message>
    <message>
        <source>℃(Celsius)</source>
        <translation>℃（摄氏）</translation>
    </message>
    <message>
        <source>℉(Fahrenheit)</source>
        <translation>℉（华氏）</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>快</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>慢</translation>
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
        <translation>手动</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>立即</translation>
    </message>
    <message>
        <source>Min.</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认值</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Address(1-254):</source>
        <translation>地址(1-254)：</translation>
    </message>
    <message>
        <source>Serial Number:</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <source>Test Name:</source>
        <translation>测试名称：</translation>
    </message>
    <message>
        <source>Total Records:</source>
        <translation>总记录数：</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>间隔：</translation>
    </message>
    <message>
        <source>Work LED:</source>
        <translation>工作指示灯：</translation>
    </message>
    <message>
        <source>Alarm Mode:</source>
        <translation>报警方式：</translation>
    </message>
    <message>
        <source>Pressure Unit:</source>
        <translation>压力单位：</translation>
    </message>
    <message>
        <source>Flow Unit:</source>
        <translation>流量单位：</translation>
    </message>
    <message>
        <source>Temperature Unit:</source>
        <translation>温度单位：</translation>
    </message>
    <message>
        <source>Temperature Alarm:</source>
        <translation>温度报警：</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>High</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>Sound Alarm:</source>
        <translation>噪声报警：</translation>
    </message>
    <message>
        <source>Humidity Alarm:</source>
        <translation>湿度报警：</translation>
    </message>
    <message>
        <source>%RH</source>
        <translation>%RH</translation>
    </message>
    <message>
        <source>CO2 Alarm:</source>
        <translation>CO2 报警：</translation>
    </message>
    <message>
        <source>Flow Param:</source>
        <translation>流量参数：</translation>
    </message>
    <message>
        <source>SampleLevel:</source>
        <translation>采样速度：</translation>
    </message>
    <message>
        <source>NoiseLevel:</source>
        <translation>频率计权：</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>延时：</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>当前时间：</translation>
    </message>
</context>
<context>
    <name>vl::StudyColourMap</name>
    <message>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>At time</source>
        <translation>某一时刻</translation>
    </message>
    <message>
        <source>Drag to play the study over time</source>
        <translation>拖动以按时间回放研究</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>第 %1 层</translation>
    </message>
    <message>
        <source>Elsewhere</source>
        <translation>其他位置</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>无数值</translation>
    </message>
    <message>
        <source>below</source>
        <translation>低于</translation>
    </message>
    <message>
        <source>above</source>
        <translation>高于</translation>
    </message>
    <message>
        <source>hot spot</source>
        <translation>热点</translation>
    </message>
    <message>
        <source>cold spot</source>
        <translation>冷点</translation>
    </message>
</context>
<context>
    <name>vl::StudyEditorDialog</name>
    <message>
        <source>Mapping Study</source>
        <translation>分布验证研究</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>通道：</translation>
    </message>
    <message>
        <source>to</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>范围：</translation>
    </message>
    <message>
        <source>The time all positions recorded</source>
        <translation>所有位置都在记录的时间</translation>
    </message>
    <message>
        <source>Window:</source>
        <translation>时间窗：</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>层</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>修正值</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Add Event</source>
        <translation>添加事件</translation>
    </message>
    <message>
        <source>Remove Event</source>
        <translation>删除事件</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Enter a name for the study.</source>
        <translation>请输入研究名称。</translation>
    </message>
    <message>
        <source>Choose the channel the study maps.</source>
        <translation>请选择研究的通道。</translation>
    </message>
    <message>
        <source>Enter the range as two numbers.</source>
        <translation>请以两个数字输入范围。</translation>
    </message>
    <message>
        <source>The low end of the range is above the high end.</source>
        <translation>范围下限高于上限。</translation>
    </message>
    <message>
        <source>The window ends before it begins.</source>
        <translation>时间窗的结束早于开始。</translation>
    </message>
    <message>
        <source>Name the position of %1.</source>
        <translation>请为 %1 命名位置。</translation>
    </message>
    <message>
        <source>The row, column and level of %1 are whole numbers from 1, or empty.</source>
        <translation>%1 的行、列和层须为从 1 起的整数，或留空。</translation>
    </message>
    <message>
        <source>The offset of %1 is not a number.</source>
        <translation>%1 的修正值不是数字。</translation>
    </message>
    <message>
        <source>Write the time of event %1 as %2.</source>
        <translation>请按 %2 格式填写事件 %1 的时间。</translation>
    </message>
</context>
<context>
    <name>vl::StudyView</name>
    <message>
        <source>Print...</source>
        <translation>打印...</translation>
    </message>
    <message>
        <source>Print Preview...</source>
        <translation>打印预览...</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>另存为 PDF...</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>另存为 PDF</translation>
    </message>
    <message>
        <source>The report was not written to %1: %2</source>
        <translation>报告未写入 %1：%2</translation>
    </message>
    <message>
        <source>PDF File(*.pdf)</source>
        <translation>PDF 文件(*.pdf)</translation>
    </message>
    <message>
        <source>Print Report</source>
        <translation>打印报告</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>The report could not be printed on %1.</source>
        <translation>报告无法在 %1 上打印。</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>Mapping Study Report</source>
        <translation>分布验证研究报告</translation>
    </message>
    <message>
        <source>Spot</source>
        <translation>点位</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>层</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>修正值</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Min Time</source>
        <translation>最小值时间</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Max Time</source>
        <translation>最大值时间</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>Stdev</source>
        <translation>标准差</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>低于</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>高于</translation>
    </message>
    <message>
        <source>Excursions</source>
        <translation>超限次数</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Leaves</source>
        <translation>超出</translation>
    </message>
    <message>
        <source>Returns</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>最热</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>最冷</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>分布图</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1: %2 at %3</source>
        <translation>%1：%2（%3）</translation>
    </message>
    <message>
        <source>max %1, mean %2</source>
        <translation>最大 %1，平均 %2</translation>
    </message>
    <message>
        <source>max %1 at %2, mean %3</source>
        <translation>最大 %1（%2），平均 %3</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>时间窗</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>温差</translation>
    </message>
    <message>
        <source>Hot spot</source>
        <translation>最热点</translation>
    </message>
    <message>
        <source>Cold spot</source>
        <translation>最冷点</translation>
    </message>
    <message>
        <source>Warmest mean</source>
        <translation>最高平均</translation>
    </message>
    <message>
        <source>Coldest mean</source>
        <translation>最低平均</translation>
    </message>
    <message>
        <source>Low %1</source>
        <translation>下限 %1</translation>
    </message>
    <message>
        <source>High %1</source>
        <translation>上限 %1</translation>
    </message>
</context>
<context>
    <name>vl::SummaryPanel</name>
    <message>
        <source>Excursions (click one to show it)</source>
        <translation>超限（单击以显示）</translation>
    </message>
    <message>
        <source>%1, %2. MKT with ΔH = %3 kJ/mol.</source>
        <translation>%1，%2。MKT 的 ΔH = %3 kJ/mol。</translation>
    </message>
    <message numerus="yes">
        <source>%n samples</source>
        <translation>
            <numerusform>%n 个样本</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n excursions</source>
        <translation>
            <numerusform>%n 次超限</numerusform>
        </translation>
    </message>
    <message>
        <source>Incomplete file: %1 of %2 samples. The figures judge only these.</source>
        <translation>文件不完整：%2 个样本中只有 %1 个。统计数据仅依据这些样本进行判定。</translation>
    </message>
</context>
</TS>
