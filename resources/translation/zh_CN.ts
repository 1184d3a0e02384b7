<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>AlarmModel</name>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Processing Status</source>
        <translation>处理状态</translation>
    </message>
    <message>
        <source>Alarm Type</source>
        <translation>报警类型</translation>
    </message>
    <message>
        <source>Alarm Time</source>
        <translation>报警时间</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
</context>
<context>
    <name>AlarmProcessWidget</name>
    <message>
        <source>Alarm Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsettled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mistake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process Idea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callapse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <source>Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec</source>
        <translation>一月;二月;三月;四月;五月;六月;七月;八月;九月;十月;十一月;十二月</translation>
    </message>
    <message>
        <source>Sun;Mon;Tue;Wed;Thu;Fri;Sat</source>
        <translation>日;一;二;三;四;五;六</translation>
    </message>
    <message>
        <source>%1-%2</source>
        <translation>%1年%2月</translation>
    </message>
</context>
<context>
    <name>CalendarPicker</name>
    <message>
        <source>Go to</source>
        <translation>转到</translation>
    </message>
</context>
<context>
    <name>LoginDlg</name>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Orvane Client</source>
        <translation>Orvane 客户端</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Please enter the user name.</source>
        <translation>请输入用户名。</translation>
    </message>
    <message>
        <source>Please enter the password.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <source>The user database cannot be read.</source>
        <translation>无法读取用户数据库。</translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>用户名或密码错误。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Camera: %1</source>
        <translation>摄像机：%1</translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation>设备：%1</translation>
    </message>
    <message>
        <source>View: %1</source>
        <translation>视图：%1</translation>
    </message>
    <message>
        <source>Orvane Client</source>
        <translation>Orvane 客户端</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Hide the tool bar</source>
        <translation>隐藏工具栏</translation>
    </message>
    <message>
        <source>Show the tool bar</source>
        <translation>显示工具栏</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message numerus="yes">
        <source>Fill the view with %n camera(s)</source>
        <translation>
            <numerusform>用 %n 个摄像机填充视图</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n view(s) marked</source>
        <translation>
            <numerusform>已标记 %n 个视图</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) cannot be reached</source>
        <translation>
            <numerusform>%n 个设备无法连接</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Movrel</name>
    <message>
        <source>Show Linkage Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Suspension Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause Refreshing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsettled/Settled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Pelvano</name>
    <message>
        <source>Orvane Client</source>
        <translation>Orvane 客户端</translation>
    </message>
    <message>
        <source>The database cannot be used, so the client cannot start.
Check that the database server runs and the console&apos;s database settings. The reason is in %1.</source>
        <translation>数据库无法使用，客户端无法启动。
请检查数据库服务器是否在运行，以及控制台的数据库设置。原因记录在 %1 中。</translation>
    </message>
</context>
<context>
    <name>TabBar</name>
    <message>
        <source>Independent Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabWidget</name>
    <message>
        <source>New Tab</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimeLine</name>
    <message>
        <source>Left to Middle</source>
        <translation>左端移到中间</translation>
    </message>
    <message>
        <source>Right to Middle</source>
        <translation>右端移到中间</translation>
    </message>
    <message>
        <source>MM-dd</source>
        <translation>MM-dd</translation>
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
        <source>Span</source>
        <translation>时长</translation>
    </message>
</context>
<context>
    <name>ToolBoxItemHead</name>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>TwoCalendarPicker</name>
    <message>
        <source>Start time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>转到</translation>
    </message>
</context>
<context>
    <name>Zentaro</name>
    <message>
        <source>Views</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Auto Fill to View</source>
        <translation>自动填充到视图</translation>
    </message>
</context>
<context>
    <name>ZoomButton</name>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
</context>
</TS>
