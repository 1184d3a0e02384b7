<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAbout</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CConfigWizard</name>
    <message>
        <source>Add Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the wizard to scan your network for cameras and their channels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wizard automatically adds detected cameras to your system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure Video Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Define the quality of recorded video,when you want to record it and where you want to store it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage User Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create users for your system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software Upgrade Plan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No updates found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No information about Software Upgrade Plan(SUP)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View our video tutorials to learn more on each of the four wizards.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Does not support</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDeviceOperation</name>
    <message>
        <source>Default(2x2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request %1 was refused or failed (result %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CInfoSet</name>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Russian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>German</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ukraine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application must be restarted before the new language settings are applied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application must be restarted before the new language settings are applied, Whether to restart?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLogin</name>
    <message>
        <source>Login to Management Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first landing of the system, please add users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input user name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input password!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input Confirm password!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password mismatch!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add user failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to login.Check your user name and password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basic users can not login.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLogs</name>
    <message>
        <source>Logs Control:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User LogOut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start LiveView</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop LiveView</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Role</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Role</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>External Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMenuAndToolBar</name>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Configuration...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Configuration...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Services</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Recording Server service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wizards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Hardware...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure storage...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage user access...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Application Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse All Nodes in Navigation Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <source>Quillmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMonitoringService</name>
    <message>
        <source>Mysql service is stopped,Start Service Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mysql service Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mysql service does not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration Mysql Service Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane Service is stopped,whether to open service?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Orvane Service Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane Service Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane Service does not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration Orvane Service Failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSaveTip</name>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CServerInfo</name>
    <message>
        <source>Server Access Summary:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max. No. of Clients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, modify server access failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Service failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Service failed: the server cannot listen on its local port. Enter another local port and save again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Restart...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, read server access failure!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CServices</name>
    <message>
        <source>Service Control:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Start/Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Restart</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CServicesTable</name>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service failed to start, modify the service port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Service Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Service Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Service successfully</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service does not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration Service Failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWait</name>
    <message>
        <source>Quillmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL(*.sql)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action will overwrite the current data, to determine whether</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Configuration Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Configuration Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Configuration Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Configuration Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart service...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Service successfully!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Management</name>
    <message>
        <source>Quillmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add New Hardware Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Hardware Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add New User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brannock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Services</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px; font-weight:bold; color:#000;&quot;&gt;&lt;br&gt;Brannock					 &lt;/span&gt;&lt;br&gt;&lt;br&gt;Use the wizards for guided configuration of key features. or advanced configuration					 for access to all configuration details.&lt;br&gt;					 You find both options in the navigation pane.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px; font-weight:bold; color:#000;&quot;&gt;&lt;br&gt;Advanced Configuration			 &lt;/span&gt;&lt;br&gt;&lt;br&gt;When you select an item under Advanced Configuration in the navigation pane.			 this area shows a summary of the item&apos;s settings.&lt;br&gt;			 To edit settings. double-click or right-click the required item in the navigation pane.			 Alternatively. double-click settings in the summary itself.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are %1 device %2 channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are %1 channels has been configured to store information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All Hardware?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Hardware Device?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Delete failed, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this user?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove user failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Configuration...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Configuration...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser could open the help page %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PropertiesFrame</name>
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
    <name>QEditBox</name>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QPathEditButton</name>
    <message>
        <source>You do not have permission to operate this path!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TarvexApplication</name>
    <message>
        <source>Quillmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program is already running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to the database fails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect Services...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
