<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAddHardware</name>
    <message>
        <source>Add Hardware</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddUser</name>
    <message>
        <source>Add New Users</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDevLoginCfg</name>
    <message>
        <source>Default User Names and Passwords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you have changed the user name and password for a camera,you should add them to this list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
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
    <message>
        <source>The list was not saved: its passwords cannot be protected, because the key file %1 cannot be made or read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list was not saved: %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDeviceInfo</name>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Hardware Device Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Device Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video
Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device
Driver</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHardwareProperties</name>
    <message>
        <source>Hardware Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name and Video Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network,Device Type</source>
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
    <message>
        <source>Hardware name and video channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use default HTTP port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use default RTSP port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTSP port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial number (Mac address):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name already exists, modify the invalid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have exceeded the maximum number of channels supported, please disable other channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device information modify failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CModifyDev</name>
    <message>
        <source>Modify Device Configuration Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DHCP Eanble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GateWay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTSP Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The IP address is not valid: it needs four numbers from 0 to 255.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subnet mask is not valid: it needs four numbers from 0 to 255 whose bits are ones from the left, then zeros.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The gateway is not valid: it needs four numbers from 0 to 255.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The DNS server is not valid: it needs four numbers from 0 to 255.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting device failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name or Password error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modification fails</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSetCamera</name>
    <message>
        <source>Configure Video and Recording</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserInfo</name>
    <message>
        <source>Super User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Shared
Views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Private
Views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access to Cameras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual
Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AVI
Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe
Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;							&lt;br&gt;User Access Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Group Access Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;									&lt;br&gt;%1 Access Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Camera and Feature Access Details:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, modify user failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, modify channel rights failure!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserSet</name>
    <message>
        <source>User Properties - %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceCodes</name>
    <message>
        <source>Daltrex</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceInput</name>
    <message>
        <source>The HTTP port must be a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The RTSP port must be a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user name is too long (at most 63 bytes).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is too long (at most 63 bytes).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
