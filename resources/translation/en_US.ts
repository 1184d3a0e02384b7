<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AlarmModel</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Processing Status</source>
        <translation>Processing Status</translation>
    </message>
    <message>
        <source>Alarm Type</source>
        <translation>Alarm Type</translation>
    </message>
    <message>
        <source>Alarm Time</source>
        <translation>Alarm Time</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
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
        <translation>Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec</translation>
    </message>
    <message>
        <source>Sun;Mon;Tue;Wed;Thu;Fri;Sat</source>
        <translation>Sun;Mon;Tue;Wed;Thu;Fri;Sat</translation>
    </message>
    <message>
        <source>%1-%2</source>
        <translation>%1-%2</translation>
    </message>
</context>
<context>
    <name>CalendarPicker</name>
    <message>
        <source>Go to</source>
        <translation>Go to</translation>
    </message>
</context>
<context>
    <name>LoginDlg</name>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Orvane Client</source>
        <translation>Orvane Client</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Please enter the user name.</source>
        <translation>Please enter the user name.</translation>
    </message>
    <message>
        <source>Please enter the password.</source>
        <translation>Please enter the password.</translation>
    </message>
    <message>
        <source>The user database cannot be read.</source>
        <translation>The user database cannot be read.</translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>Wrong user name or password.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Camera: %1</source>
        <translation>Camera: %1</translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation>Device: %1</translation>
    </message>
    <message>
        <source>View: %1</source>
        <translation>View: %1</translation>
    </message>
    <message>
        <source>Orvane Client</source>
        <translation>Orvane Client</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Tool bar</translation>
    </message>
    <message>
        <source>Hide the tool bar</source>
        <translation>Hide the tool bar</translation>
    </message>
    <message>
        <source>Show the tool bar</source>
        <translation>Show the tool bar</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message numerus="yes">
        <source>Fill the view with %n camera(s)</source>
        <translation>
            <numerusform>Fill the view with %n camera</numerusform>
            <numerusform>Fill the view with %n cameras</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n view(s) marked</source>
        <translation>
            <numerusform>%n view marked</numerusform>
            <numerusform>%n views marked</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) cannot be reached</source>
        <translation>
            <numerusform>%n device cannot be reached</numerusform>
            <numerusform>%n devices cannot be reached</numerusform>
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
        <translation>Orvane Client</translation>
    </message>
    <message>
        <source>The database cannot be used, so the client cannot start.
Check that the database server runs and the console&apos;s database settings. The reason is in %1.</source>
        <translation>The database cannot be used, so the client cannot start.
Check that the database server runs and the console&apos;s database settings. The reason is in %1.</translation>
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
        <translation>Left to Middle</translation>
    </message>
    <message>
        <source>Right to Middle</source>
        <translation>Right to Middle</translation>
    </message>
    <message>
        <source>MM-dd</source>
        <translation>MM-dd</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Span</translation>
    </message>
</context>
<context>
    <name>ToolBoxItemHead</name>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>TwoCalendarPicker</name>
    <message>
        <source>Start time</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Go to</translation>
    </message>
</context>
<context>
    <name>Zentaro</name>
    <message>
        <source>Views</source>
        <translation>Views</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>Auto Fill to View</source>
        <translation>Auto Fill to View</translation>
    </message>
</context>
<context>
    <name>ZoomButton</name>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
</context>
</TS>
