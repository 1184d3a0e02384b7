<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAddComplete</name>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; color:#3E6C8C;&quot;&gt;Configuring your system...&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; color:#3E6C8C;&quot;&gt;Ihr System wird eingerichtet...&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Setting up storage and adding cameras...</source>
        <translation>Speicher wird eingerichtet und Kameras werden hinzugefügt...</translation>
    </message>
    <message>
        <source>Database error, add a device failure!</source>
        <translation>Datenbankfehler, das Gerät konnte nicht hinzugefügt werden!</translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation>Serverfehler, der Server wird neu gestartet!</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; color:#3E6C8C;&quot;&gt;Your devices are ready to use&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; color:#3E6C8C;&quot;&gt;Ihre Geräte sind einsatzbereit&lt;/p&gt;</translation>
    </message>
    <message>
        <source>You have now successfully added %1 device(s) %2 channel(s) to your system. Maximum %3 channels can be added.</source>
        <translation>Sie haben Ihrem System erfolgreich %1 Gerät(e) mit %2 Kanal/Kanälen hinzugefügt. Es können höchstens %3 Kanäle hinzugefügt werden.</translation>
    </message>
</context>
<context>
    <name>CAddHardware</name>
    <message>
        <source>Add Hardware</source>
        <translation>Hardware hinzufügen</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tips: P2P IPC and P2P NVR enter device username and password ,New P2P IPC and New P2P NVR enter Platform username and password</source>
        <translation>Hinweis: Bei P2P IPC und P2P NVR geben Sie Benutzername und Passwort des Geräts ein, bei New P2P IPC und New P2P NVR Benutzername und Passwort der Plattform</translation>
    </message>
</context>
<context>
    <name>CAddType</name>
    <message>
        <source>How do you want to add new hardware?</source>
        <translation>Wie möchten Sie neue Hardware hinzufügen?</translation>
    </message>
    <message>
        <source>Scan for hardware</source>
        <translation>Nach Hardware suchen</translation>
    </message>
    <message>
        <source>Orvane will Scan your network for available hardware. You can extend the scan to include other networks. When the scan is complete, select which hardware you want to add.</source>
        <translation>Orvane durchsucht Ihr Netzwerk nach verfügbarer Hardware. Sie können die Suche auf weitere Netzwerke ausdehnen. Wählen Sie nach der Suche aus, welche Hardware Sie hinzufügen möchten.</translation>
    </message>
    <message>
        <source>Manually specify the hardware to add</source>
        <translation>Hinzuzufügende Hardware selbst angeben</translation>
    </message>
    <message>
        <source>Use this option if you know the Device address or domain name of the hardware you want to add. You can either type the Device address or domain name manually.</source>
        <translation>Wählen Sie diese Möglichkeit, wenn Sie die Geräteadresse oder den Domänennamen der hinzuzufügenden Hardware kennen. Sie können die Geräteadresse oder den Domänennamen von Hand eingeben.</translation>
    </message>
</context>
<context>
    <name>CAddUser</name>
    <message>
        <source>Add New Users</source>
        <translation>Neue Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px;font-weight:bold;&quot;&gt;Add New Users&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size: 18px;font-weight:bold;&quot;&gt;Neue Benutzer hinzufügen&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;This wizard will help you add individual users so they can access&lt;br&gt;					  the system using the Daltrex Client applications.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Dieser Assistent hilft Ihnen, einzelne Benutzer hinzuzufügen, damit sie&lt;br&gt;					  mit den Daltrex-Client-Anwendungen auf das System zugreifen können.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
</context>
<context>
    <name>CAllStorageSet</name>
    <message>
        <source>Recording and Storage Properties</source>
        <translation>Aufnahme- und Speichereigenschaften</translation>
    </message>
    <message>
        <source>Recording and Archiving Paths</source>
        <translation>Aufnahme- und Archivpfade</translation>
    </message>
    <message>
        <source>Video Recording</source>
        <translation>Videoaufnahme</translation>
    </message>
    <message>
        <source>Storage Information</source>
        <translation>Speicherinformationen</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>Database error, modify storage failure!</source>
        <translation>Datenbankfehler, die Speichereinstellungen konnten nicht geändert werden!</translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation>Serverfehler, der Server wird neu gestartet!</translation>
    </message>
</context>
<context>
    <name>CAutoAddDevice</name>
    <message>
        <source>This may take several minutes.</source>
        <translation>Dies kann einige Minuten dauern.</translation>
    </message>
    <message>
        <source>Scan again</source>
        <translation>Erneut suchen</translation>
    </message>
    <message>
        <source>Stop Scan</source>
        <translation>Suche anhalten</translation>
    </message>
    <message>
        <source>Scanning for hardware devices...</source>
        <translation>Suche nach Hardwaregeräten...</translation>
    </message>
    <message>
        <source>Scan completed</source>
        <translation>Suche abgeschlossen</translation>
    </message>
    <message>
        <source>You need to provide a user name and password for one or more of the cameras found</source>
        <translation>Für eine oder mehrere der gefundenen Kameras müssen Sie einen Benutzernamen und ein Passwort angeben</translation>
    </message>
    <message>
        <source>%1 device(s) found.</source>
        <translation>%1 Gerät(e) gefunden.</translation>
    </message>
    <message>
        <source>%1 of %2 device(s) will be added to your system.</source>
        <translation>%1 von %2 Gerät(en) werden Ihrem System hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>CAutoTableModel</name>
    <message>
        <source>Go</source>
        <translation>Los</translation>
    </message>
    <message>
        <source>  Verifying the default user</source>
        <translation>  Standardbenutzer wird geprüft</translation>
    </message>
    <message>
        <source>  Verifying user</source>
        <translation>  Benutzer wird geprüft</translation>
    </message>
    <message>
        <source>       Incorrect user name or password</source>
        <translation>       Falscher Benutzername oder falsches Passwort</translation>
    </message>
    <message>
        <source>Connecting device failed</source>
        <translation>Verbindung zum Gerät fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>CCameraInfo</name>
    <message>
        <source>Select Camera</source>
        <translation>Kamera auswählen</translation>
    </message>
    <message>
        <source>&lt;p&gt;Expansion hardware device, and select then cameras one by one to adjust the video settings.&lt;br&gt;								Camera settings are stored in the camera as soon as they are changed.&lt;br&gt;								Exiting this wizard before it is completed will not undo these changes.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Klappen Sie ein Hardwaregerät auf und wählen Sie dann die Kameras nacheinander aus, um ihre Videoeinstellungen anzupassen.&lt;br&gt;								Kameraeinstellungen werden in der Kamera gespeichert, sobald sie geändert werden.&lt;br&gt;								Wird dieser Assistent vor seinem Abschluss verlassen, werden diese Änderungen nicht rückgängig gemacht.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Video settings and preview</source>
        <translation>Videoeinstellungen und Vorschau</translation>
    </message>
    <message>
        <source>To access the video settings for this camera click the below button.</source>
        <translation>Klicken Sie auf die Schaltfläche unten, um die Videoeinstellungen dieser Kamera zu öffnen.</translation>
    </message>
    <message>
        <source>Open Settings Dialog...</source>
        <translation>Einstellungsdialog öffnen...</translation>
    </message>
</context>
<context>
    <name>CCameraProperties</name>
    <message>
        <source>Camera Properties</source>
        <translation>Kameraeigenschaften</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation>Aufnahmeeinstellungen</translation>
    </message>
    <message>
        <source>Recording and Archiving Paths</source>
        <translation>Aufnahme- und Archivpfade</translation>
    </message>
    <message>
        <source>Database error </source>
        <translation>Datenbankfehler </translation>
    </message>
    <message>
        <source>,modify storage</source>
        <translation>, Speicher ändern</translation>
    </message>
    <message>
        <source>,modify device device</source>
        <translation>, Gerät ändern</translation>
    </message>
    <message>
        <source> failure!</source>
        <translation> fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Database error modify storage failure!</source>
        <translation>Datenbankfehler, die Speichereinstellungen konnten nicht geändert werden!</translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation>Serverfehler, der Server wird neu gestartet!</translation>
    </message>
</context>
<context>
    <name>CCameraSet</name>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Camera Settings Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Übersicht der Kameraeinstellungen:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Camera Name</source>
        <translation>Kameraname</translation>
    </message>
    <message>
        <source>Record On</source>
        <translation>Aufnahme bei</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation>Aufbewahrungszeit</translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation>Aufnahmepfad</translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation>Archivpfad</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation>Sie haben die Konfiguration geändert. Änderungen speichern und im System übernehmen?</translation>
    </message>
    <message>
        <source>Database error modify storage failure!</source>
        <translation>Datenbankfehler, die Speichereinstellungen konnten nicht geändert werden!</translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation>Serverfehler, der Server wird neu gestartet!</translation>
    </message>
</context>
<context>
    <name>CCameraStorageInfo</name>
    <message>
        <source>Camera Name</source>
        <translation>Kameraname</translation>
    </message>
    <message>
        <source>Record On</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation>Aufbewahrungszeit</translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation>Aufnahmepfad</translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation>Archivpfad</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px;  font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Camera Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px;  font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Kameraübersicht:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Storage Usage Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Speichernutzung:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Archiving Times</source>
        <translation>Archivierungszeiten</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>You can only set maximum 5!</source>
        <translation>Sie können höchstens 5 festlegen!</translation>
    </message>
    <message>
        <source>This operation will consume a lot of computer resources, please exercise caution</source>
        <translation>Dieser Vorgang beansprucht viele Rechnerressourcen, bitte mit Vorsicht verwenden</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>The minimum interval of 3 hours</source>
        <translation>Der Mindestabstand beträgt 3 Stunden</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation>Sie haben die Konfiguration geändert. Änderungen speichern und auf das System anwenden?</translation>
    </message>
    <message>
        <source>Database error, </source>
        <translation>Datenbankfehler, </translation>
    </message>
    <message>
        <source>modify storage </source>
        <translation>Speicher ändern </translation>
    </message>
    <message>
        <source>,delete Archive </source>
        <translation>,Archiv löschen </translation>
    </message>
    <message>
        <source>,add Archive </source>
        <translation>,Archiv hinzufügen </translation>
    </message>
    <message>
        <source>failure!</source>
        <translation>fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation>Serverfehler, starten Sie den Server neu!</translation>
    </message>
</context>
<context>
    <name>CCameraStorageModel</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation>Vorlage-&gt;</translation>
    </message>
</context>
<context>
    <name>CCheckRow</name>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
</context>
<context>
    <name>CDevLoginCfg</name>
    <message>
        <source>Default User Names and Passwords</source>
        <translation>Standard-Benutzernamen und -Passwörter</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>If you have changed the user name and password for a camera,you should add them to this list</source>
        <translation>Wenn Sie Benutzername und Passwort einer Kamera geändert haben, fügen Sie sie dieser Liste hinzu</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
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
        <source>The list was not saved: its passwords cannot be protected, because the key file %1 cannot be made or read.</source>
        <translation>Die Liste wurde nicht gespeichert: Ihre Passwörter können nicht geschützt werden, weil die Schlüsseldatei %1 nicht angelegt oder gelesen werden kann.</translation>
    </message>
    <message>
        <source>The list was not saved: %1 cannot be written.</source>
        <translation>Die Liste wurde nicht gespeichert: %1 kann nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>CDeviceInfo</name>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Hardware Device Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Hardware-Übersicht:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hardware Device Name</source>
        <translation>Name des Geräts</translation>
    </message>
    <message>
        <source>Video
Channels</source>
        <translation>Video-
kanäle</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>WWW</source>
        <translation>WWW</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Device
Driver</source>
        <translation>Geräte-
treiber</translation>
    </message>
    <message>
        <source>No web browser could open the device&apos;s web page %1.</source>
        <translation>Kein Webbrowser konnte die Webseite des Geräts %1 öffnen.</translation>
    </message>
</context>
<context>
    <name>CDeviceTable</name>
    <message>
        <source>Manufacturers</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
</context>
<context>
    <name>CDriveUsage</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Drive
Size</source>
        <translation>Laufwerks-
größe</translation>
    </message>
    <message>
        <source>Other
Data</source>
        <translation>Andere
Daten</translation>
    </message>
    <message>
        <source>Free
Space</source>
        <translation>Freier
Speicher</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>Legende:</translation>
    </message>
    <message>
        <source>Free space</source>
        <translation>Freier Speicher</translation>
    </message>
    <message>
        <source>Other space</source>
        <translation>Belegter Speicher</translation>
    </message>
</context>
<context>
    <name>CEntryRow</name>
    <message>
        <source>  Device already exists</source>
        <translation>  Gerät ist bereits vorhanden</translation>
    </message>
    <message>
        <source>  Repeat to add equipment</source>
        <translation>  Gerät wurde mehrfach eingegeben</translation>
    </message>
</context>
<context>
    <name>CGaldris</name>
    <message>
        <source>Recording Schedules</source>
        <translation>Aufnahmezeitpläne</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Record in the selected half hours</source>
        <translation>In den gewählten halben Stunden aufnehmen</translation>
    </message>
    <message>
        <source>No recording</source>
        <translation>Keine Aufnahme</translation>
    </message>
    <message>
        <source>Do not record in the selected half hours</source>
        <translation>In den gewählten halben Stunden nicht aufnehmen</translation>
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
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Motion detection</source>
        <translation>Bewegungserkennung</translation>
    </message>
    <message>
        <source>Timer recording</source>
        <translation>Zeitgesteuerte Aufnahme</translation>
    </message>
    <message>
        <source>Camera: %1</source>
        <translation>Kamera: %1</translation>
    </message>
    <message>
        <source>Camera: %1 (%2)</source>
        <translation>Kamera: %1 (%2)</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>The schedules could not be read.</source>
        <translation>Die Zeitpläne konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Enter a name for the schedule.</source>
        <translation>Geben Sie einen Namen für den Zeitplan ein.</translation>
    </message>
    <message>
        <source>The name is too long: at most %1 bytes.</source>
        <translation>Der Name ist zu lang: höchstens %1 Bytes.</translation>
    </message>
    <message>
        <source>The name of the built-in schedule cannot be used.</source>
        <translation>Der Name des eingebauten Zeitplans kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>A schedule with this name exists already.</source>
        <translation>Ein Zeitplan mit diesem Namen ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>The schedule could not be saved.</source>
        <translation>Der Zeitplan konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Delete the schedule &quot;%1&quot;?</source>
        <translation>Den Zeitplan &quot;%1&quot; löschen?</translation>
    </message>
    <message>
        <source>The schedule could not be deleted.</source>
        <translation>Der Zeitplan konnte nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>CGeneral</name>
    <message>
        <source>Camera name:</source>
        <translation>Kameraname:</translation>
    </message>
    <message>
        <source>Enabled:</source>
        <translation>Aktiviert:</translation>
    </message>
    <message>
        <source>General camera settings</source>
        <translation>Allgemeine Kameraeinstellungen</translation>
    </message>
    <message>
        <source>Have exceeded the maximum number of channels supported, please disable other channels</source>
        <translation>Die größte unterstützte Anzahl Kanäle ist erreicht, bitte deaktivieren Sie andere Kanäle</translation>
    </message>
    <message>
        <source>Name already exists, modify the invalid!</source>
        <translation>Der Name ist bereits vergeben, bitte ändern Sie ihn!</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>CHardInfo</name>
    <message>
        <source>Storage Information</source>
        <translation>Speicherinformationen</translation>
    </message>
    <message>
        <source>Storage information</source>
        <translation>Speicherinformationen</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Free space</source>
        <translation>Freier Speicher</translation>
    </message>
    <message>
        <source>Other space</source>
        <translation>Belegter Speicher</translation>
    </message>
    <message>
        <source>Drive Size - %1 GB</source>
        <translation>Laufwerksgröße - %1 GB</translation>
    </message>
</context>
<context>
    <name>CHardwareProperties</name>
    <message>
        <source>Hardware Properties</source>
        <translation>Hardware-Eigenschaften</translation>
    </message>
    <message>
        <source>Name and Video Channels</source>
        <translation>Name und Videokanäle</translation>
    </message>
    <message>
        <source>Network,Device Type</source>
        <translation>Netzwerk, Gerätetyp</translation>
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
        <source>Hardware name and video channels</source>
        <translation>Hardware-Name und Videokanäle</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Hardware name:</source>
        <translation>Hardware-Name:</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Use default HTTP port</source>
        <translation>Standard-HTTP-Port verwenden</translation>
    </message>
    <message>
        <source>Use default RTSP port</source>
        <translation>Standard-RTSP-Port verwenden</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>HTTP port:</source>
        <translation>HTTP-Port:</translation>
    </message>
    <message>
        <source>RTSP port:</source>
        <translation>RTSP-Port:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Device type</source>
        <translation>Gerätetyp</translation>
    </message>
    <message>
        <source>Hardware type:</source>
        <translation>Hardware-Typ:</translation>
    </message>
    <message>
        <source>Serial number (Mac address):</source>
        <translation>Seriennummer (MAC-Adresse):</translation>
    </message>
    <message>
        <source>Name already exists, modify the invalid!</source>
        <translation>Der Name ist bereits vergeben; die Änderung ist ungültig!</translation>
    </message>
    <message>
        <source>Have exceeded the maximum number of channels supported, please disable other channels</source>
        <translation>Die höchste unterstützte Zahl von Kanälen ist erreicht; bitte deaktivieren Sie andere Kanäle</translation>
    </message>
    <message>
        <source>Device information modify failed!</source>
        <translation>Die Geräteinformationen konnten nicht geändert werden!</translation>
    </message>
</context>
<context>
    <name>CIPFilter</name>
    <message>
        <source>Where do you want Orvane to scan for hardware devices?</source>
        <translation>Wo soll Orvane nach Hardwaregeräten suchen?</translation>
    </message>
    <message>
        <source>If you want to use cameras or other devices outside your local network,you can add additional IP addresses or IP ranges to be scanned.</source>
        <translation>Wenn Sie Kameras oder andere Geräte außerhalb Ihres lokalen Netzwerks verwenden möchten, können Sie weitere IP-Adressen oder IP-Bereiche zum Durchsuchen hinzufügen.</translation>
    </message>
    <message>
        <source>Scan local network</source>
        <translation>Lokales Netzwerk durchsuchen</translation>
    </message>
    <message>
        <source>     Add the IP addresses or IP ranges to be scanned</source>
        <translation>     Zu durchsuchende IP-Adressen oder IP-Bereiche hinzufügen</translation>
    </message>
</context>
<context>
    <name>CIPFilterModel</name>
    <message>
        <source>From: </source>
        <translation>Von: </translation>
    </message>
    <message>
        <source>To: </source>
        <translation>Bis: </translation>
    </message>
    <message>
        <source>Port: </source>
        <translation>Port: </translation>
    </message>
    <message>
        <source>Type port numbers separated
by comma and/or port ranges
separated by hyphen.For
example 80,8080-8090,81.</source>
        <translation>Portnummern durch Komma
und/oder Portbereiche durch
Bindestrich getrennt eingeben,
zum Beispiel 80,8080-8090,81.</translation>
    </message>
</context>
<context>
    <name>CManualAddDevice</name>
    <message>
        <source>Device Address</source>
        <translation>Geräteadresse</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Treiber</translation>
    </message>
    <message>
        <source>Add Hardware Devices</source>
        <translation>Hardwaregeräte hinzufügen</translation>
    </message>
    <message>
        <source>Add P2P Devices</source>
        <translation>P2P-Geräte hinzufügen</translation>
    </message>
    <message>
        <source>Type IP addresses</source>
        <translation>IP-Adressen eingeben</translation>
    </message>
    <message>
        <source>Type the IP addresses of the hardware you want to add to your system or import the information from a comma separated values(CSV) file. You can speed up the scanning process by selecting the manufacturer(s) of the devices you want to add.</source>
        <translation>Geben Sie die IP-Adressen der Hardware ein, die Sie Ihrem System hinzufügen möchten, oder importieren Sie die Angaben aus einer CSV-Datei (kommagetrennte Werte). Sie können die Suche beschleunigen, indem Sie die Hersteller der hinzuzufügenden Geräte auswählen.</translation>
    </message>
</context>
<context>
    <name>CManualCheckDevice</name>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Treiber</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Verifying connection to hardware...</source>
        <translation>Verbindung zur Hardware wird geprüft...</translation>
    </message>
    <message>
        <source>Hardware Devices</source>
        <translation>Hardwaregeräte</translation>
    </message>
    <message>
        <source>P2P Devices</source>
        <translation>P2P-Geräte</translation>
    </message>
    <message>
        <source>Verifying process completed.</source>
        <translation>Prüfung abgeschlossen.</translation>
    </message>
    <message>
        <source>Orvane is searching for compatible hardware on the specified IP addresses.</source>
        <translation>Orvane sucht unter den angegebenen IP-Adressen nach kompatibler Hardware.</translation>
    </message>
    <message>
        <source>%1 of %2 device(s) will be added to your system.</source>
        <translation>%1 von %2 Gerät(en) werden Ihrem System hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>CManualCheckModel</name>
    <message>
        <source>Unable to connect.Check user name and password before you try again</source>
        <translation>Keine Verbindung möglich. Prüfen Sie Benutzername und Passwort, bevor Sie es erneut versuchen</translation>
    </message>
</context>
<context>
    <name>CManualTableModel</name>
    <message>
        <source>Auto-detect</source>
        <translation>Automatisch erkennen</translation>
    </message>
    <message>
        <source>onvif IPC</source>
        <translation>onvif IPC</translation>
    </message>
    <message>
        <source>Daltrex IPC</source>
        <translation>Daltrex IPC</translation>
    </message>
    <message>
        <source>Daltrex DVR</source>
        <translation>Daltrex DVR</translation>
    </message>
    <message>
        <source>Daltrex NVR</source>
        <translation>Daltrex NVR</translation>
    </message>
    <message>
        <source>Daltrex HVR</source>
        <translation>Daltrex HVR</translation>
    </message>
    <message>
        <source>Daltrex Fisheye</source>
        <translation>Daltrex Fisheye</translation>
    </message>
</context>
<context>
    <name>CManufacturer</name>
    <message>
        <source>All manufacturers</source>
        <translation>Alle Hersteller</translation>
    </message>
    <message>
        <source>Onvif multi net segment</source>
        <translation>Onvif über mehrere Netzsegmente</translation>
    </message>
    <message>
        <source>Scan only for hardware from certain manufacturers</source>
        <translation>Nur nach Hardware bestimmter Hersteller suchen</translation>
    </message>
    <message>
        <source>Scanning for hardware devices may take several minutes. You can reduce the time by only selecting the manufactures(s) of the devices you want to add.</source>
        <translation>Die Suche nach Hardwaregeräten kann einige Minuten dauern. Sie können die Zeit verkürzen, indem Sie nur die Hersteller der Geräte auswählen, die Sie hinzufügen möchten.</translation>
    </message>
    <message>
        <source>Orvane will use the camera manufacturer&apos;s default user credentials when scanning for cameras. if you have changed the user name and password for the camera you should add them to this list:</source>
        <translation>Orvane verwendet bei der Suche nach Kameras die Standardanmeldedaten der Kamerahersteller. Wenn Sie Benutzername und Passwort der Kamera geändert haben, sollten Sie sie dieser Liste hinzufügen:</translation>
    </message>
    <message>
        <source>User name and password</source>
        <translation>Benutzername und Passwort</translation>
    </message>
</context>
<context>
    <name>CModifyDev</name>
    <message>
        <source>Modify Device Configuration Information</source>
        <translation>Netzwerkeinstellungen des Geräts ändern</translation>
    </message>
    <message>
        <source>DHCP Eanble</source>
        <translation>DHCP aktivieren</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Device Name:</source>
        <translation>Gerätename:</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>GateWay:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>DNS:</source>
        <translation>DNS:</translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation>HTTP-Port</translation>
    </message>
    <message>
        <source>RTSP Port:</source>
        <translation>RTSP-Port:</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>The IP address is not valid: it needs four numbers from 0 to 255.</source>
        <translation>Die IP-Adresse ist ungültig: Sie braucht vier Zahlen von 0 bis 255.</translation>
    </message>
    <message>
        <source>The subnet mask is not valid: it needs four numbers from 0 to 255 whose bits are ones from the left, then zeros.</source>
        <translation>Die Subnetzmaske ist ungültig: Sie braucht vier Zahlen von 0 bis 255, deren Bits von links Einsen und danach nur Nullen sind.</translation>
    </message>
    <message>
        <source>The gateway is not valid: it needs four numbers from 0 to 255.</source>
        <translation>Das Gateway ist ungültig: Es braucht vier Zahlen von 0 bis 255.</translation>
    </message>
    <message>
        <source>The DNS server is not valid: it needs four numbers from 0 to 255.</source>
        <translation>Der DNS-Server ist ungültig: Er braucht vier Zahlen von 0 bis 255.</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Connecting device failed</source>
        <translation>Verbindung zum Gerät fehlgeschlagen</translation>
    </message>
    <message>
        <source>User name or Password error</source>
        <translation>Benutzername oder Passwort falsch</translation>
    </message>
    <message>
        <source>Modification fails</source>
        <translation>Änderung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Modifying the device...</source>
        <translation>Das Gerät wird geändert ...</translation>
    </message>
</context>
<context>
    <name>CP2PCheckModel</name>
    <message>
        <source>Unable to connect.</source>
        <translation>Keine Verbindung möglich.</translation>
    </message>
</context>
<context>
    <name>CP2PCheckTable</name>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Treiber</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>CP2PTable</name>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Treiber</translation>
    </message>
</context>
<context>
    <name>CRAModel</name>
    <message numerus="yes">
        <source>%n Day</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Hour</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minute</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>The path is too long: it may hold at most %1 bytes. The earlier path is kept.</source>
        <translation>Der Pfad ist zu lang: er darf höchstens %1 Bytes umfassen. Der bisherige Pfad bleibt erhalten.</translation>
    </message>
    <message>
        <source>Main stream</source>
        <translation>Hauptstream</translation>
    </message>
    <message>
        <source>Sub stream</source>
        <translation>Substream</translation>
    </message>
    <message>
        <source>Third stream</source>
        <translation>Dritter Stream</translation>
    </message>
</context>
<context>
    <name>CRAPathSet</name>
    <message>
        <source>Delete Record</source>
        <translation>Aufnahmen löschen</translation>
    </message>
    <message>
        <source>Delete Archives</source>
        <translation>Archive löschen</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation>Aufnahmeeinstellungen</translation>
    </message>
    <message>
        <source>Recording path:</source>
        <translation>Aufnahmepfad:</translation>
    </message>
    <message>
        <source>Archiving path:</source>
        <translation>Archivpfad:</translation>
    </message>
    <message>
        <source>Retention time:</source>
        <translation>Aufbewahrungszeit:</translation>
    </message>
    <message>
        <source>It is recording or file does not exist, part delete failed</source>
        <translation>Es wird gerade aufgenommen oder die Datei existiert nicht, das Löschen ist teilweise fehlgeschlagen</translation>
    </message>
    <message>
        <source>It is Archiving or file does not exist, part delete failed</source>
        <translation>Es wird gerade archiviert oder die Datei existiert nicht, das Löschen ist teilweise fehlgeschlagen</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>This operation is not reversible, confirm the deletion?</source>
        <translation>Dieser Vorgang kann nicht rückgängig gemacht werden. Löschen bestätigen?</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>CRecordAndArchive</name>
    <message>
        <source>Apply
Template</source>
        <translation>Vorlage
anwenden</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation>Aufnahmepfad</translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation>Archivpfad</translation>
    </message>
    <message>
        <source>Recording stream</source>
        <translation>Aufnahmestream</translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation>Aufbewahrungszeit</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation>Vorlage-&gt;</translation>
    </message>
</context>
<context>
    <name>CRecordAndArchiveModel</name>
    <message>
        <source>Main stream</source>
        <translation>Hauptstream</translation>
    </message>
    <message>
        <source>Sub stream</source>
        <translation>Substream</translation>
    </message>
    <message>
        <source>Third stream</source>
        <translation>Dritter Stream</translation>
    </message>
</context>
<context>
    <name>CRecordProperties</name>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Conditionally</source>
        <translation>Bedingt</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Enable pre-recording</source>
        <translation>Voraufnahme aktivieren</translation>
    </message>
    <message>
        <source>Motion detection</source>
        <translation>Bewegungserkennung</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Recording settings</source>
        <translation>Aufnahmeeinstellungen</translation>
    </message>
    <message>
        <source>Timer recording</source>
        <translation>Zeitgesteuerte Aufnahme</translation>
    </message>
    <message>
        <source>enable post-recording</source>
        <translation>Nachaufnahme aktivieren</translation>
    </message>
    <message>
        <source>second(s)</source>
        <translation>Sekunde(n)</translation>
    </message>
</context>
<context>
    <name>CRecordSet</name>
    <message>
        <source>Apply
Template</source>
        <translation>Vorlage
anwenden</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Recording Path</source>
        <translation>Aufnahmepfad</translation>
    </message>
    <message>
        <source>Archiving Path</source>
        <translation>Archivpfad</translation>
    </message>
    <message>
        <source>Recording stream</source>
        <translation>Aufnahmestream</translation>
    </message>
    <message>
        <source>Retention Time</source>
        <translation>Aufbewahrungszeit</translation>
    </message>
    <message>
        <source>&lt;P&gt;&amp;nbsp;&amp;nbsp;Select recording and archiving path for each camera. 								If you select other paths than the current paths of the cameras,&lt;br&gt;								&amp;nbsp;&amp;nbsp;what to do with any existing re cordings when the wizard finishes.&lt;/p&gt;</source>
        <translation>&lt;P&gt;&amp;nbsp;&amp;nbsp;Wählen Sie für jede Kamera den Aufnahme- und den Archivpfad. 								Wenn Sie andere Pfade als die aktuellen Pfade der Kameras wählen,&lt;br&gt;								&amp;nbsp;&amp;nbsp;bedenken Sie, was mit vorhandenen Aufnahmen geschehen soll, wenn der Assistent abschließt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation>Vorlage-&gt;</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Apply template on selected cameras:</source>
        <translation>Vorlage auf die ausgewählten Kameras anwenden:</translation>
    </message>
    <message>
        <source>Recording and archiving</source>
        <translation>Aufnahme und Archivierung</translation>
    </message>
</context>
<context>
    <name>CSetCamera</name>
    <message>
        <source>Configure Video and Recording</source>
        <translation>Video und Aufzeichnung einrichten</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px;font-weight:bold;&quot;&gt;Configure Video and Recording&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size: 18px;font-weight:bold;&quot;&gt;Video und Aufzeichnung einrichten&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Running this wizard will configure the following&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Video quality&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Online schedule&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Live and recording frame rate&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Record path&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Archived schedules and path&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Retention time (recording storage period)&lt;/p&gt;</source>
        <translation>&lt;p&gt;Dieser Assistent richtet Folgendes ein:&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Videoqualität&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Online-Zeitplan&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Bildrate für Live-Bild und Aufzeichnung&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Aufnahmepfad&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Archivierungszeiten und -pfad&lt;br&gt;
					  &amp;nbsp;&amp;nbsp;&amp;nbsp;.Aufbewahrungsdauer (Speicherzeitraum der Aufnahmen)&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>Database error, modify storage failure!</source>
        <translation>Datenbankfehler, die Speichereinstellungen konnten nicht geändert werden!</translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation>Serverfehler, bitte den Server neu starten!</translation>
    </message>
</context>
<context>
    <name>CStorageInfo</name>
    <message>
        <source>Apply
Template</source>
        <translation>Vorlage
anwenden</translation>
    </message>
    <message>
        <source>Camera Name</source>
        <translation>Kameraname</translation>
    </message>
    <message>
        <source>Record on</source>
        <translation>Aufnahme bei</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Pre-
recording</source>
        <translation>Vor-
aufnahme</translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation>Sekunde(n)</translation>
    </message>
    <message>
        <source>Post-
recording</source>
        <translation>Nach-
aufnahme</translation>
    </message>
    <message>
        <source>&lt;P&gt;&amp;nbsp;&amp;nbsp;Select liveand recording frame rate for each camera.&lt;br&gt;								&amp;nbsp;&amp;nbsp;Select pre- and post- recording and length if recording on video motion detection.&lt;/p&gt;</source>
        <translation>&lt;P&gt;&amp;nbsp;&amp;nbsp;Wählen Sie für jede Kamera die Live- und Aufnahmebildrate.&lt;br&gt;								&amp;nbsp;&amp;nbsp;Wählen Sie Vor- und Nachaufnahme und deren Länge für die Aufnahme bei Bewegungserkennung.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pre-recording</source>
        <translation>Voraufnahme</translation>
    </message>
    <message>
        <source>Post-recording</source>
        <translation>Nachaufnahme</translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation>Vorlage-&gt;</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Apply template on selected cameras:</source>
        <translation>Vorlage auf die ausgewählten Kameras anwenden:</translation>
    </message>
    <message>
        <source>Live and recording settings</source>
        <translation>Live- und Aufnahmeeinstellungen</translation>
    </message>
</context>
<context>
    <name>CUserAccess</name>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Edit views</source>
        <translation>Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Edit shared views</source>
        <translation>Gemeinsame Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Edit private views</source>
        <translation>Private Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Administrator Access</source>
        <translation>Administratorzugriff</translation>
    </message>
    <message>
        <source>Client access settings</source>
        <translation>Client-Zugriffseinstellungen</translation>
    </message>
    <message>
        <source>Management Application access</source>
        <translation>Zugriff auf die Verwaltungsanwendung</translation>
    </message>
</context>
<context>
    <name>CUserBasicInfo</name>
    <message>
        <source>Super Administrator Users</source>
        <translation>Super-Administratoren</translation>
    </message>
    <message>
        <source>Administrator Users</source>
        <translation>Administratoren</translation>
    </message>
    <message>
        <source>Basic Users</source>
        <translation>Standardbenutzer</translation>
    </message>
    <message>
        <source>User information</source>
        <translation>Benutzerinformationen</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Password(repeat):</source>
        <translation>Passwort (Wiederholung):</translation>
    </message>
    <message>
        <source>User type:</source>
        <translation>Benutzertyp:</translation>
    </message>
</context>
<context>
    <name>CUserEdit</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Administrator Users</source>
        <translation>Administratoren</translation>
    </message>
    <message>
        <source>Basic Users</source>
        <translation>Standardbenutzer</translation>
    </message>
    <message>
        <source>&lt;p&gt;&amp;nbsp;&lt;span style=&quot;font-size: 18px; font-weight:bold;&quot;&gt;Add users&lt;/span&gt;&lt;br&gt;								&amp;nbsp;choose &quot;Basic Users&quot;,it can be used for client login&quot;&lt;br&gt;								&amp;nbsp;choose &quot;Administrator Users&quot;,it can be used for landing and configuration management&quot;&lt;/p&gt;</source>
        <translation>&lt;p&gt;&amp;nbsp;&lt;span style=&quot;font-size: 18px; font-weight:bold;&quot;&gt;Benutzer hinzufügen&lt;/span&gt;&lt;br&gt;								&amp;nbsp;„Standardbenutzer“ wählen: für die Anmeldung an den Clients&lt;br&gt;								&amp;nbsp;„Administratoren“ wählen: für die Anmeldung und die Verwaltung der Konfiguration&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Add User</source>
        <translation>Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>Add user</source>
        <translation>Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Passwort bestätigen:</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Please input user name!</source>
        <translation>Bitte geben Sie einen Benutzernamen ein!</translation>
    </message>
    <message>
        <source>Please input password!</source>
        <translation>Bitte geben Sie ein Passwort ein!</translation>
    </message>
    <message>
        <source>Password mismatch!</source>
        <translation>Die Passwörter stimmen nicht überein!</translation>
    </message>
    <message>
        <source>The user already exists!</source>
        <translation>Der Benutzer existiert bereits!</translation>
    </message>
    <message>
        <source>Add user failure</source>
        <translation>Benutzer konnte nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>Add user successfully</source>
        <translation>Benutzer wurde hinzugefügt</translation>
    </message>
    <message>
        <source>Super users can not delete!</source>
        <translation>Super-Administratoren können nicht gelöscht werden!</translation>
    </message>
    <message>
        <source>No permission!</source>
        <translation>Keine Berechtigung!</translation>
    </message>
    <message>
        <source>Delete this user?</source>
        <translation>Diesen Benutzer löschen?</translation>
    </message>
    <message>
        <source>Remove user failed!</source>
        <translation>Benutzer konnte nicht gelöscht werden!</translation>
    </message>
</context>
<context>
    <name>CUserInfo</name>
    <message>
        <source>Super User</source>
        <translation>Superbenutzer</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>Alle Kameras</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>User Type</source>
        <translation>Benutzertyp</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Edit Views</source>
        <translation>Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Edit Shared
Views</source>
        <translation>Gemeinsame
Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Edit Private
Views</source>
        <translation>Private
Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Access to Cameras</source>
        <translation>Zugriff auf Kameras</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>Manual
Recording</source>
        <translation>Manuelle
Aufzeichnung</translation>
    </message>
    <message>
        <source>AVI
Export</source>
        <translation>AVI-
Export</translation>
    </message>
    <message>
        <source>Subscribe
Alarm</source>
        <translation>Alarme
abonnieren</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;							&lt;br&gt;User Access Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;							&lt;br&gt;Übersicht der Benutzerzugriffe:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Group Access Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Übersicht der Gruppenzugriffe:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;									&lt;br&gt;%1 Access Summary:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;									&lt;br&gt;Zugriffsübersicht für %1:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Camera and Feature Access Details:&lt;br&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;font-size: 18px; font-weight:bold; color:black;&quot;&gt;								&lt;br&gt;Zugriff auf Kameras und Funktionen im Einzelnen:&lt;br&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation>Sie haben die Konfiguration geändert. Änderungen speichern und im System übernehmen?</translation>
    </message>
    <message>
        <source>Database error, modify user failure!</source>
        <translation>Datenbankfehler: Der Benutzer wurde nicht geändert!</translation>
    </message>
    <message>
        <source>Database error, modify channel rights failure!</source>
        <translation>Datenbankfehler: Die Kamerarechte wurden nicht geändert!</translation>
    </message>
</context>
<context>
    <name>CUserSet</name>
    <message>
        <source>User Properties - %1</source>
        <translation>Benutzereigenschaften – %1</translation>
    </message>
    <message>
        <source>User Information</source>
        <translation>Benutzerinformationen</translation>
    </message>
    <message>
        <source>General Access Properties</source>
        <translation>Allgemeine Zugriffsrechte</translation>
    </message>
    <message>
        <source>No permission!</source>
        <translation>Keine Berechtigung!</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please input user name!</source>
        <translation>Bitte geben Sie einen Benutzernamen ein!</translation>
    </message>
    <message>
        <source>Password mismatch!</source>
        <translation>Die Passwörter stimmen nicht überein!</translation>
    </message>
    <message>
        <source>Modify the user fails!</source>
        <translation>Der Benutzer konnte nicht geändert werden!</translation>
    </message>
</context>
<context>
    <name>CVRModel</name>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Motion detection</source>
        <translation>Bewegungserkennung</translation>
    </message>
    <message>
        <source>Timer recording</source>
        <translation>Zeitgesteuerte Aufnahme</translation>
    </message>
</context>
<context>
    <name>CVideoRecord</name>
    <message>
        <source>Apply
Template</source>
        <translation>Vorlage
anwenden</translation>
    </message>
    <message>
        <source>Camera Name</source>
        <translation>Kameraname</translation>
    </message>
    <message>
        <source>Record on</source>
        <translation>Aufnahme bei</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Pre-
recording</source>
        <translation>Vor-
aufnahme</translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation>Sekunde(n)</translation>
    </message>
    <message>
        <source>Post-
recording</source>
        <translation>Nach-
aufnahme</translation>
    </message>
    <message>
        <source>Video recording</source>
        <translation>Videoaufnahme</translation>
    </message>
    <message>
        <source>Template-&gt;</source>
        <translation>Vorlage-&gt;</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
</context>
<context>
    <name>CVideoRecordModel</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>ALWAYS</source>
        <translation>IMMER</translation>
    </message>
</context>
<context>
    <name>ChannelLimitQuestion</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Has exceeded the maximum number of channels, more than after the devices and channels will not be added, click Cancel to reselect the device to be added.</source>
        <translation>Die höchste Zahl der Kanäle ist überschritten: Geräte und Kanäle darüber hinaus werden nicht hinzugefügt. Klicken Sie auf „Abbrechen“, um die hinzuzufügenden Geräte neu auszuwählen.</translation>
    </message>
</context>
<context>
    <name>DeviceCodes</name>
    <message>
        <source>Daltrex</source>
        <translation>Daltrex</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>onvif</source>
        <translation>onvif</translation>
    </message>
</context>
<context>
    <name>DeviceInput</name>
    <message>
        <source>The HTTP port must be a number from 1 to 65535.</source>
        <translation>Der HTTP-Port muss eine Zahl von 1 bis 65535 sein.</translation>
    </message>
    <message>
        <source>The RTSP port must be a number from 1 to 65535.</source>
        <translation>Der RTSP-Port muss eine Zahl von 1 bis 65535 sein.</translation>
    </message>
    <message>
        <source>The user name is too long (at most 63 bytes).</source>
        <translation>Der Benutzername ist zu lang (höchstens 63 Byte).</translation>
    </message>
    <message>
        <source>The password is too long (at most 63 bytes).</source>
        <translation>Das Passwort ist zu lang (höchstens 63 Byte).</translation>
    </message>
</context>
<context>
    <name>StoragePageFrame</name>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Set all template values on selected cameras:</source>
        <translation>Alle Vorlagenwerte auf die ausgewählten Kameras setzen:</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Vorlage</translation>
    </message>
</context>
</TS>
