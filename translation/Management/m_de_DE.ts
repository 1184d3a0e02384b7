<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAbout</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Quillmar</source>
        <translation>Quillmar</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CConfigWizard</name>
    <message>
        <source>Add Hardware</source>
        <translation>Hardware hinzufügen</translation>
    </message>
    <message>
        <source>Use the wizard to scan your network for cameras and their channels.</source>
        <translation>Mit dem Assistenten durchsuchen Sie Ihr Netzwerk nach Kameras und ihren Kanälen.</translation>
    </message>
    <message>
        <source>The wizard automatically adds detected cameras to your system.</source>
        <translation>Der Assistent fügt gefundene Kameras automatisch Ihrem System hinzu.</translation>
    </message>
    <message>
        <source>Configure Video Storage</source>
        <translation>Videospeicher einrichten</translation>
    </message>
    <message>
        <source>Define the quality of recorded video,when you want to record it and where you want to store it.</source>
        <translation>Legen Sie fest, in welcher Qualität, wann und wo Video aufgezeichnet wird.</translation>
    </message>
    <message>
        <source>Manage User Access</source>
        <translation>Benutzerzugriff verwalten</translation>
    </message>
    <message>
        <source>Create users for your system.</source>
        <translation>Legen Sie Benutzer für Ihr System an.</translation>
    </message>
    <message>
        <source>Software Upgrade Plan</source>
        <translation>Software-Upgrade-Plan</translation>
    </message>
    <message>
        <source>No updates found.</source>
        <translation>Keine Aktualisierungen gefunden.</translation>
    </message>
    <message>
        <source>No information about Software Upgrade Plan(SUP)</source>
        <translation>Keine Informationen zum Software-Upgrade-Plan (SUP)</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>Video-Anleitungen</translation>
    </message>
    <message>
        <source>View our video tutorials to learn more on each of the four wizards.</source>
        <translation>Sehen Sie sich unsere Video-Anleitungen zu jedem der vier Assistenten an.</translation>
    </message>
    <message>
        <source>Does not support</source>
        <translation>Nicht unterstützt</translation>
    </message>
</context>
<context>
    <name>CDeviceOperation</name>
    <message>
        <source>Default(2x2)</source>
        <translation>Standard (2x2)</translation>
    </message>
    <message>
        <source>Request %1 was refused or failed (result %2)</source>
        <translation>Anfrage %1 wurde abgelehnt oder ist fehlgeschlagen (Ergebnis %2)</translation>
    </message>
</context>
<context>
    <name>CInfoSet</name>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinesisch</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polnisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation>Bulgarisch</translation>
    </message>
    <message>
        <source>Persian</source>
        <translation>Persisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>Ukraine</source>
        <translation>Ukrainisch</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The application must be restarted before the new language settings are applied.</source>
        <translation>Die Anwendung muss neu gestartet werden, damit die neue Sprache wirksam wird.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The application must be restarted before the new language settings are applied, Whether to restart?</source>
        <translation>Die Anwendung muss neu gestartet werden, damit die neue Sprache wirksam wird. Jetzt neu starten?</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CLogin</name>
    <message>
        <source>Login to Management Application</source>
        <translation>Anmeldung an der Verwaltung</translation>
    </message>
    <message>
        <source>Save Username</source>
        <translation>Benutzernamen speichern</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The first landing of the system, please add users</source>
        <translation>Erster Start des Systems: Bitte legen Sie einen Benutzer an</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Passwort bestätigen:</translation>
    </message>
    <message>
        <source>User name: </source>
        <translation>Benutzername: </translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Passwort: </translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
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
        <source>Please input Confirm password!</source>
        <translation>Bitte bestätigen Sie das Passwort!</translation>
    </message>
    <message>
        <source>Password mismatch!</source>
        <translation>Die Passwörter stimmen nicht überein!</translation>
    </message>
    <message>
        <source>Add user failure</source>
        <translation>Benutzer konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Failed to login.Check your user name and password.</source>
        <translation>Anmeldung fehlgeschlagen. Prüfen Sie Benutzername und Passwort.</translation>
    </message>
    <message>
        <source>Basic users can not login.</source>
        <translation>Einfache Benutzer können sich nicht anmelden.</translation>
    </message>
</context>
<context>
    <name>CLogs</name>
    <message>
        <source>Logs Control:</source>
        <translation>Protokolle:</translation>
    </message>
    <message>
        <source>System log</source>
        <translation>Systemprotokoll</translation>
    </message>
    <message>
        <source>Operation log</source>
        <translation>Bedienprotokoll</translation>
    </message>
    <message>
        <source>Alarm log</source>
        <translation>Alarmprotokoll</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Log Type</source>
        <translation>Protokollart</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>User Login</source>
        <translation>Benutzeranmeldung</translation>
    </message>
    <message>
        <source>User LogOut</source>
        <translation>Benutzerabmeldung</translation>
    </message>
    <message>
        <source>Start LiveView</source>
        <translation>Liveansicht gestartet</translation>
    </message>
    <message>
        <source>Stop LiveView</source>
        <translation>Liveansicht beendet</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>Aufzeichnung gestartet</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>Aufzeichnung beendet</translation>
    </message>
    <message>
        <source>Start Playback</source>
        <translation>Wiedergabe gestartet</translation>
    </message>
    <message>
        <source>Stop Playback</source>
        <translation>Wiedergabe beendet</translation>
    </message>
    <message>
        <source>Export Records</source>
        <translation>Aufzeichnungen exportiert</translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation>PTZ-Steuerung</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Gruppe hinzugefügt</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Gruppe gelöscht</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>Gerät hinzugefügt</translation>
    </message>
    <message>
        <source>Modify Device</source>
        <translation>Gerät geändert</translation>
    </message>
    <message>
        <source>Add Role</source>
        <translation>Rolle hinzugefügt</translation>
    </message>
    <message>
        <source>Delete Role</source>
        <translation>Rolle gelöscht</translation>
    </message>
    <message>
        <source>Add User</source>
        <translation>Benutzer hinzugefügt</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Benutzer löschen</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>Videoverlust</translation>
    </message>
    <message>
        <source>External Alarm</source>
        <translation>Externer Alarm</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>Bewegungserkennung</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>Kameraabdeckung</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation>Datenträgerfehler</translation>
    </message>
</context>
<context>
    <name>CMenuAndToolBar</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Import Configuration...</source>
        <translation>Konfiguration importieren...</translation>
    </message>
    <message>
        <source>Export Configuration...</source>
        <translation>Konfiguration exportieren...</translation>
    </message>
    <message>
        <source>log Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Dienste</translation>
    </message>
    <message>
        <source>Restart Recording Server service</source>
        <translation>Aufzeichnungsserver-Dienst neu starten</translation>
    </message>
    <message>
        <source>Wizards</source>
        <translation>Assistenten</translation>
    </message>
    <message>
        <source>Add Hardware...</source>
        <translation>Hardware hinzufügen...</translation>
    </message>
    <message>
        <source>Configure storage...</source>
        <translation>Speicher einrichten...</translation>
    </message>
    <message>
        <source>Manage user access...</source>
        <translation>Benutzerzugriff verwalten...</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Reset Application Layout</source>
        <translation>Fensteranordnung zurücksetzen</translation>
    </message>
    <message>
        <source>Setting...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Help...</source>
        <translation>Hilfe...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>Collapse All Nodes in Navigation Pane</source>
        <translation>Alle Knoten im Navigationsbereich auf-/zuklappen</translation>
    </message>
    <message>
        <source>Import Configuration</source>
        <translation>Konfiguration importieren</translation>
    </message>
    <message>
        <source>Export Configuration</source>
        <translation>Konfiguration exportieren</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <source>Quillmar</source>
        <translation>Quillmar</translation>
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
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CMonitoringService</name>
    <message>
        <source>Mysql service is stopped,Start Service Failed</source>
        <translation>Der Datenbankdienst ist beendet; er konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Mysql service Error</source>
        <translation>Fehler des Datenbankdienstes</translation>
    </message>
    <message>
        <source>Mysql service does not exist!</source>
        <translation>Der Datenbankdienst ist nicht vorhanden!</translation>
    </message>
    <message>
        <source>Registration Mysql Service Failed</source>
        <translation>Der Datenbankdienst konnte nicht eingerichtet werden</translation>
    </message>
    <message>
        <source>Orvane Service is stopped,whether to open service?</source>
        <translation>Der Orvane-Dienst ist beendet. Soll er gestartet werden?</translation>
    </message>
    <message>
        <source>Start Orvane Service Failed</source>
        <translation>Der Orvane-Dienst konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Orvane Service Error</source>
        <translation>Fehler des Orvane-Dienstes</translation>
    </message>
    <message>
        <source>Orvane Service does not exist!</source>
        <translation>Der Orvane-Dienst ist nicht vorhanden!</translation>
    </message>
    <message>
        <source>Registration Orvane Service Failed</source>
        <translation>Der Orvane-Dienst konnte nicht eingerichtet werden</translation>
    </message>
</context>
<context>
    <name>CSaveTip</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation>Sie haben die Konfiguration geändert. Änderungen speichern und im System übernehmen?</translation>
    </message>
</context>
<context>
    <name>CServerInfo</name>
    <message>
        <source>Server Access Summary:</source>
        <translation>Serverzugriff – Übersicht:</translation>
    </message>
    <message>
        <source>Server Name</source>
        <translation>Servername</translation>
    </message>
    <message>
        <source>Local Port</source>
        <translation>Lokaler Port</translation>
    </message>
    <message>
        <source>Internet Access</source>
        <translation>Internetzugang</translation>
    </message>
    <message>
        <source>Internet Address</source>
        <translation>Internetadresse</translation>
    </message>
    <message>
        <source>Internet Port</source>
        <translation>Internet-Port</translation>
    </message>
    <message>
        <source>Max. No. of Clients</source>
        <translation>Max. Anzahl Clients</translation>
    </message>
    <message>
        <source>You have made changes to the configuration. Save the changes to apply them to the system?</source>
        <translation>Sie haben die Konfiguration geändert. Änderungen speichern und im System übernehmen?</translation>
    </message>
    <message>
        <source>Database error, modify server access failure!</source>
        <translation>Datenbankfehler: Der Serverzugriff wurde nicht geändert!</translation>
    </message>
    <message>
        <source>Restart Service failed</source>
        <translation>Neustart des Dienstes fehlgeschlagen</translation>
    </message>
    <message>
        <source>Restart Service failed: the server cannot listen on its local port. Enter another local port and save again.</source>
        <translation>Neustart des Dienstes fehlgeschlagen: Der Server kann seinen lokalen Port nicht verwenden. Geben Sie einen anderen lokalen Port ein und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>Service Restart...</source>
        <translation>Dienst wird neu gestartet...</translation>
    </message>
    <message>
        <source>Database error, read server access failure!</source>
        <translation>Datenbankfehler: Der Serverzugriff konnte nicht gelesen werden!</translation>
    </message>
</context>
<context>
    <name>CServices</name>
    <message>
        <source>Service Control:</source>
        <translation>Dienststeuerung:</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Dienstname</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Service Start/Stop</source>
        <translation>Starten/Beenden</translation>
    </message>
    <message>
        <source>Service Restart</source>
        <translation>Neustart</translation>
    </message>
</context>
<context>
    <name>CServicesTable</name>
    <message>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Service Error</source>
        <translation>Dienstfehler</translation>
    </message>
    <message>
        <source>No Service</source>
        <translation>Kein Dienst</translation>
    </message>
    <message>
        <source>Registration Service</source>
        <translation>Dienst einrichten</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Gestartet</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Service failed to start, modify the service port</source>
        <translation>Der Dienst konnte nicht starten. Ändern Sie den Port des Dienstes.</translation>
    </message>
    <message>
        <source>Stop Service Failed</source>
        <translation>Dienst konnte nicht beendet werden</translation>
    </message>
    <message>
        <source>Start Service Failed</source>
        <translation>Dienst konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Restart Service successfully</source>
        <translation>Dienst erfolgreich neu gestartet</translation>
    </message>
    <message>
        <source>Service does not exist!</source>
        <translation>Der Dienst ist nicht vorhanden!</translation>
    </message>
    <message>
        <source>Registration Service Failed</source>
        <translation>Dienst konnte nicht eingerichtet werden</translation>
    </message>
</context>
<context>
    <name>CWait</name>
    <message>
        <source>Quillmar</source>
        <translation>Quillmar</translation>
    </message>
    <message>
        <source>Export Configuration</source>
        <translation>Konfiguration exportieren</translation>
    </message>
    <message>
        <source>SQL(*.sql)</source>
        <translation>SQL(*.sql)</translation>
    </message>
    <message>
        <source>This action will overwrite the current data, to determine whether</source>
        <translation>Dieser Vorgang überschreibt die aktuellen Daten. Fortfahren?</translation>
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
        <source>Import Configuration</source>
        <translation>Konfiguration importieren</translation>
    </message>
    <message>
        <source>Export Configuration Success!</source>
        <translation>Konfiguration erfolgreich exportiert!</translation>
    </message>
    <message>
        <source>Export Configuration Failed!</source>
        <translation>Export der Konfiguration fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Import Configuration Success!</source>
        <translation>Konfiguration erfolgreich importiert!</translation>
    </message>
    <message>
        <source>Import Configuration Failed!</source>
        <translation>Import der Konfiguration fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Restart service...</source>
        <translation>Dienst wird neu gestartet...</translation>
    </message>
    <message>
        <source>Restart Service successfully!</source>
        <translation>Dienst erfolgreich neu gestartet!</translation>
    </message>
</context>
<context>
    <name>Management</name>
    <message>
        <source>Quillmar</source>
        <translation>Quillmar</translation>
    </message>
    <message>
        <source>Add New Hardware Device</source>
        <translation>Neues Hardwaregerät hinzufügen</translation>
    </message>
    <message>
        <source>Delete All Hardware</source>
        <translation>Alle Hardware löschen</translation>
    </message>
    <message>
        <source>Delete Hardware Device</source>
        <translation>Hardwaregerät löschen</translation>
    </message>
    <message>
        <source>Add New User</source>
        <translation>Neuen Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Benutzer löschen</translation>
    </message>
    <message>
        <source>Change User</source>
        <translation>Benutzer ändern</translation>
    </message>
    <message>
        <source>Brannock</source>
        <translation>Brannock</translation>
    </message>
    <message>
        <source>Getting Started</source>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>Advanced Configuration</source>
        <translation>Erweiterte Konfiguration</translation>
    </message>
    <message>
        <source>Hardware Devices</source>
        <translation>Hardwaregeräte</translation>
    </message>
    <message>
        <source>Storage Information</source>
        <translation>Speicherinformationen</translation>
    </message>
    <message>
        <source>Server Access</source>
        <translation>Serverzugriff</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Dienste</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px; font-weight:bold; color:#000;&quot;&gt;&lt;br&gt;Brannock					 &lt;/span&gt;&lt;br&gt;&lt;br&gt;Use the wizards for guided configuration of key features. or advanced configuration					 for access to all configuration details.&lt;br&gt;					 You find both options in the navigation pane.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size: 18px; font-weight:bold; color:#000;&quot;&gt;&lt;br&gt;Brannock &lt;/span&gt;&lt;br&gt;&lt;br&gt;Nutzen Sie die Assistenten für die geführte Einrichtung der wichtigsten Funktionen oder die erweiterte Konfiguration für den Zugriff auf alle Einstellungen.&lt;br&gt; Beides finden Sie im Navigationsbereich.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size: 18px; font-weight:bold; color:#000;&quot;&gt;&lt;br&gt;Advanced Configuration			 &lt;/span&gt;&lt;br&gt;&lt;br&gt;When you select an item under Advanced Configuration in the navigation pane.			 this area shows a summary of the item&apos;s settings.&lt;br&gt;			 To edit settings. double-click or right-click the required item in the navigation pane.			 Alternatively. double-click settings in the summary itself.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size: 18px; font-weight:bold; color:#000;&quot;&gt;&lt;br&gt;Erweiterte Konfiguration &lt;/span&gt;&lt;br&gt;&lt;br&gt;Wenn Sie im Navigationsbereich einen Eintrag unter „Erweiterte Konfiguration“ wählen, zeigt dieser Bereich eine Übersicht seiner Einstellungen.&lt;br&gt; Zum Bearbeiten doppel- oder rechtsklicken Sie den Eintrag im Navigationsbereich oder doppelklicken Sie die Einstellung in der Übersicht.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>There are %1 device %2 channel</source>
        <translation>Es gibt %1 Geräte und %2 Kanäle</translation>
    </message>
    <message>
        <source>There are %1 channels has been configured to store information</source>
        <translation>Für %1 Kanäle ist eine Aufzeichnung eingerichtet</translation>
    </message>
    <message>
        <source>Delete All Hardware?</source>
        <translation>Alle Hardware löschen?</translation>
    </message>
    <message>
        <source>Delete Hardware Device?</source>
        <translation>Hardwaregerät löschen?</translation>
    </message>
    <message>
        <source>Data Delete failed, restart the server!</source>
        <translation>Löschen in der Datenbank fehlgeschlagen, der Server wird neu gestartet!</translation>
    </message>
    <message>
        <source>Server error, restart the server!</source>
        <translation>Serverfehler, der Server wird neu gestartet!</translation>
    </message>
    <message>
        <source>Delete this user?</source>
        <translation>Diesen Benutzer löschen?</translation>
    </message>
    <message>
        <source>Remove user failed!</source>
        <translation>Benutzer konnte nicht gelöscht werden!</translation>
    </message>
    <message>
        <source>Import Configuration...</source>
        <translation>Konfiguration importieren...</translation>
    </message>
    <message>
        <source>Export Configuration...</source>
        <translation>Konfiguration exportieren...</translation>
    </message>
    <message>
        <source>No web browser could open the help page %1.</source>
        <translation>Kein Webbrowser konnte die Hilfeseite %1 öffnen.</translation>
    </message>
</context>
<context>
    <name>PropertiesFrame</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QEditBox</name>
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
</context>
<context>
    <name>QPathEditButton</name>
    <message>
        <source>You do not have permission to operate this path!</source>
        <translation>Sie haben keine Berechtigung für diesen Pfad!</translation>
    </message>
</context>
<context>
    <name>TarvexApplication</name>
    <message>
        <source>Quillmar</source>
        <translation>Quillmar</translation>
    </message>
    <message>
        <source>The program is already running</source>
        <translation>Das Programm läuft bereits</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Connect to the database fails</source>
        <translation>Verbindung zur Datenbank fehlgeschlagen</translation>
    </message>
    <message>
        <source>Detect Services...</source>
        <translation>Dienste werden geprüft...</translation>
    </message>
</context>
</TS>
