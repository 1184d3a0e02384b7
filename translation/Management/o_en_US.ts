<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAddComplete</name>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; color:#3E6C8C;&quot;&gt;Configuring your system...&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting up storage and adding cameras...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, add a device failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; color:#3E6C8C;&quot;&gt;Your devices are ready to use&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have now successfully added %1 device(s) %2 channel(s) to your system. Maximum %3 channels can be added.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddHardware</name>
    <message>
        <source>Add Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips: P2P IPC and P2P NVR enter device username and password ,New P2P IPC and New P2P NVR enter Platform username and password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddType</name>
    <message>
        <source>How do you want to add new hardware?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan for hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane will Scan your network for available hardware. You can extend the scan to include other networks. When the scan is complete, select which hardware you want to add.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manually specify the hardware to add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use this option if you know the Device address or domain name of the hardware you want to add. You can either type the Device address or domain name manually.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddUser</name>
    <message>
        <source>Add New Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px;font-weight:bold;&quot;&gt;Add New Users&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;This wizard will help you add individual users so they can access&lt;br&gt;					  the system using the Daltrex Client applications.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAllStorageSet</name>
    <message>
        <source>Recording and Storage Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording and Archiving Paths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, modify storage failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAutoAddDevice</name>
    <message>
        <source>This may take several minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning for hardware devices...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to provide a user name and password for one or more of the cameras found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 device(s) found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 device(s) will be added to your system.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAutoTableModel</name>
    <message>
        <source>Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Verifying the default user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Verifying user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       Incorrect user name or password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting device failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraInfo</name>
    <message>
        <source>Select Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Expansion hardware device, and select then cameras one by one to adjust the video settings.&lt;br&gt;								Camera settings are stored in the camera as soon as they are changed.&lt;br&gt;								Exiting this wizard before it is completed will not undo these changes.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video settings and preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To access the video settings for this camera click the below button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings Dialog...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraProperties</name>
    <message>
        <source>Camera Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording and Archiving Paths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,modify storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,modify device device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error modify storage failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraSet</name>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Camera Settings Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error modify storage failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraStorageInfo</name>
    <message>
        <source>Camera Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px;  font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Camera Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Storage Usage Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiving Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can only set maximum 5!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This operation will consume a lot of computer resources, please exercise caution</source>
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
        <source>The minimum interval of 3 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>modify storage </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,delete Archive </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,add Archive </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraStorageModel</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCheckRow</name>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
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
    <message>
        <source>No web browser could open the device&apos;s web page %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDeviceTable</name>
    <message>
        <source>Manufacturers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDriveUsage</name>
    <message>
        <source>%1 GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive
Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other
Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free
Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other space</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CEntryRow</name>
    <message>
        <source>  Device already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Repeat to add equipment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGaldris</name>
    <message>
        <source>Recording Schedules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record in the selected half hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not record in the selected half hours</source>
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
        <source>Schedules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The schedules could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a name for the schedule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name is too long: at most %1 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the built-in schedule cannot be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A schedule with this name exists already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The schedule could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the schedule &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The schedule could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGeneral</name>
    <message>
        <source>Camera name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General camera settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have exceeded the maximum number of channels supported, please disable other channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name already exists, modify the invalid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHardInfo</name>
    <message>
        <source>Storage Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive Size - %1 GB</source>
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
    <name>CIPFilter</name>
    <message>
        <source>Where do you want Orvane to scan for hardware devices?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you want to use cameras or other devices outside your local network,you can add additional IP addresses or IP ranges to be scanned.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan local network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     Add the IP addresses or IP ranges to be scanned</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CIPFilterModel</name>
    <message>
        <source>From: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type port numbers separated
by comma and/or port ranges
separated by hyphen.For
example 80,8080-8090,81.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CManualAddDevice</name>
    <message>
        <source>Device Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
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
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Hardware Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add P2P Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type IP addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the IP addresses of the hardware you want to add to your system or import the information from a comma separated values(CSV) file. You can speed up the scanning process by selecting the manufacturer(s) of the devices you want to add.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CManualCheckDevice</name>
    <message>
        <source>IP Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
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
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying connection to hardware...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P2P Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying process completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane is searching for compatible hardware on the specified IP addresses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 device(s) will be added to your system.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CManualCheckModel</name>
    <message>
        <source>Unable to connect.Check user name and password before you try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CManualTableModel</name>
    <message>
        <source>Auto-detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>onvif IPC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daltrex IPC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daltrex DVR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daltrex NVR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daltrex HVR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daltrex Fisheye</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CManufacturer</name>
    <message>
        <source>All manufacturers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Onvif multi net segment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan only for hardware from certain manufacturers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning for hardware devices may take several minutes. You can reduce the time by only selecting the manufactures(s) of the devices you want to add.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane will use the camera manufacturer&apos;s default user credentials when scanning for cameras. if you have changed the user name and password for the camera you should add them to this list:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name and password</source>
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
    <message>
        <source>Modifying the device...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CP2PCheckModel</name>
    <message>
        <source>Unable to connect.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CP2PCheckTable</name>
    <message>
        <source>Serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CP2PTable</name>
    <message>
        <source>Serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Driver</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRAModel</name>
    <message numerus="yes">
        <source>%n Day</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Hour</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minute</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The path is too long: it may hold at most %1 bytes. The earlier path is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Third stream</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRAPathSet</name>
    <message>
        <source>Delete Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Archives</source>
        <translation type="unfinished"></translation>
    </message>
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
    <message>
        <source>Recording settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiving path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retention time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is recording or file does not exist, part delete failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is Archiving or file does not exist, part delete failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This operation is not reversible, confirm the deletion?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRecordAndArchive</name>
    <message>
        <source>Apply
Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRecordAndArchiveModel</name>
    <message>
        <source>Main stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Third stream</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRecordProperties</name>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditionally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable pre-recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enable post-recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>second(s)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRecordSet</name>
    <message>
        <source>Apply
Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;P&gt;&amp;nbsp;&amp;nbsp;Select recording and archiving path for each camera. 								If you select other paths than the current paths of the cameras,&lt;br&gt;								&amp;nbsp;&amp;nbsp;what to do with any existing re cordings when the wizard finishes.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply template on selected cameras:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording and archiving</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSetCamera</name>
    <message>
        <source>Configure Video and Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px;font-weight:bold;&quot;&gt;Configure Video and Recording&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Running this wizard will configure the following&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Video quality&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Online schedule&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Live and recording frame rate&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Record path&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Archived schedules and path&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Retention time (recording storage period)&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error, modify storage failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CStorageInfo</name>
    <message>
        <source>Apply
Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-
recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-
recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;P&gt;&amp;nbsp;&amp;nbsp;Select liveand recording frame rate for each camera.&lt;br&gt;								&amp;nbsp;&amp;nbsp;Select pre- and post- recording and length if recording on video motion detection.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply template on selected cameras:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live and recording settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserAccess</name>
    <message>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit shared views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit private views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Administrator Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client access settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Management Application access</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserBasicInfo</name>
    <message>
        <source>Super Administrator Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Administrator Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basic Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User information</source>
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
        <source>Password(repeat):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User type:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserEdit</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Administrator Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basic Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&amp;nbsp;&lt;span style=&quot;font-size: 18px; font-weight:bold;&quot;&gt;Add users&lt;/span&gt;&lt;br&gt;								&amp;nbsp;choose &quot;Basic Users&quot;,it can be used for client login&quot;&lt;br&gt;								&amp;nbsp;choose &quot;Administrator Users&quot;,it can be used for landing and configuration management&quot;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add user</source>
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
        <source>Confirm Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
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
        <source>Password mismatch!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user already exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add user failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add user successfully</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Super users can not delete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No permission!</source>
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
    <message>
        <source>User Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Access Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No permission!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input user name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password mismatch!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify the user fails!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVRModel</name>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer recording</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVideoRecord</name>
    <message>
        <source>Apply
Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-
recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-
recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVideoRecordModel</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChannelLimitQuestion</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Has exceeded the maximum number of channels, more than after the devices and channels will not be added, click Cancel to reselect the device to be added.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceCodes</name>
    <message>
        <source>Daltrex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>onvif</source>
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
<context>
    <name>StoragePageFrame</name>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set all template values on selected cameras:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
