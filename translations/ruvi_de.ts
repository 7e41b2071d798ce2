<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BatchApplyDialog</name>
    <message numerus="yes">
        <source>Apply configuration to %n transmitters</source>
        <translation>
            <numerusform>Konfiguration auf %n Transmitter anwenden</numerusform>
            <numerusform>Konfiguration auf %n Transmitter anwenden</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>  nothing can be written: %1</source>
        <translation>  nichts kann geschrieben werden: %1</translation>
    </message>
    <message>
        <source>  holds the profile&apos;s settings already</source>
        <translation>  hat die Einstellungen des Profils bereits</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>  applied: %1 written and read back</source>
        <translation>  angewendet: %1 geschrieben und zurückgelesen</translation>
    </message>
    <message>
        <source>  nothing to change</source>
        <translation>  nichts zu ändern</translation>
    </message>
    <message>
        <source>  failed: %1. Written: %2</source>
        <translation>  fehlgeschlagen: %1. Geschrieben: %2</translation>
    </message>
    <message>
        <source>Writing %1 to each transmitter in turn...</source>
        <translation>%1 wird nacheinander in jeden Transmitter geschrieben...</translation>
    </message>
    <message>
        <source>Reading each transmitter&apos;s settings to compare them with %1...</source>
        <translation>Die Einstellungen jedes Transmitters werden gelesen und mit %1 verglichen...</translation>
    </message>
    <message>
        <source>The line overview does not poll; start it and try again.</source>
        <translation>Die Busübersicht fragt nicht ab; starten Sie sie und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Write these settings of %1 to each transmitter? The Modbus ID and line settings stay as the transmitters have them.</source>
        <translation>Diese Einstellungen aus %1 in jeden Transmitter schreiben? Modbus-ID und Leitungseinstellungen bleiben, wie die Transmitter sie haben.</translation>
    </message>
    <message>
        <source>Every transmitter holds the settings of %1 already.</source>
        <translation>Jeder Transmitter hat die Einstellungen aus %1 bereits.</translation>
    </message>
    <message>
        <source>Device %1 at %2 %3</source>
        <translation>Gerät %1 mit %2 %3</translation>
    </message>
    <message>
        <source>No transmitter can be given the settings of %1; each says why.</source>
        <translation>Keinem Transmitter können die Einstellungen aus %1 gegeben werden; jeder nennt den Grund.</translation>
    </message>
    <message>
        <source>Summary of writing %1 to each transmitter in turn:</source>
        <translation>Zusammenfassung: %1 nacheinander in jeden Transmitter geschrieben:</translation>
    </message>
</context>
<context>
    <name>ChartMenu</name>
    <message>
        <source>&amp;Save image...</source>
        <translation>Bild &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Copy image</source>
        <translation>Bild &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Fit all</source>
        <translation>&amp;Alles einpassen</translation>
    </message>
    <message>
        <source>F&amp;ollow</source>
        <translation>&amp;Mitlaufen</translation>
    </message>
    <message>
        <source>%1: the image could not be written</source>
        <translation>%1: Das Bild konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Save chart image</source>
        <translation>Diagramm als Bild speichern</translation>
    </message>
    <message>
        <source>PNG image (*.png);;PDF document (*.pdf)</source>
        <translation>PNG-Bild (*.png);;PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The chart image was not saved to %1</source>
        <translation>Das Diagrammbild wurde nicht gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>Constant</name>
    <message>
        <source>temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>relative humidity</source>
        <translation>relative Feuchte</translation>
    </message>
    <message>
        <source>dew point temperature</source>
        <translation>Taupunkttemperatur</translation>
    </message>
    <message>
        <source>frost point temperature</source>
        <translation>Frostpunkttemperatur</translation>
    </message>
    <message>
        <source>wet bulb temperature</source>
        <translation>Feuchtkugeltemperatur</translation>
    </message>
    <message>
        <source>water vapour pressure</source>
        <translation>Wasserdampfpartialdruck</translation>
    </message>
    <message>
        <source>mixing ratio</source>
        <translation>Mischungsverhältnis</translation>
    </message>
    <message>
        <source>absolute humidity</source>
        <translation>absolute Feuchte</translation>
    </message>
    <message>
        <source>specific enthalpy</source>
        <translation>spezifische Enthalpie</translation>
    </message>
    <message>
        <source>parts per million by volume</source>
        <translation>Volumenanteil in ppm</translation>
    </message>
    <message>
        <source>parts per million by weight</source>
        <translation>Massenanteil in ppm</translation>
    </message>
    <message>
        <source>RH</source>
        <translation>RH</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>Anzeigemodus</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Temperatur-Offset</translation>
    </message>
    <message>
        <source>Relative Humidity Offset</source>
        <translation>Feuchte-Offset</translation>
    </message>
    <message>
        <source>Modbus connect</source>
        <translation>Modbus-Verbindung</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Output1</source>
        <translation>Ausgang1</translation>
    </message>
    <message>
        <source>Output2</source>
        <translation>Ausgang2</translation>
    </message>
    <message>
        <source>Output3</source>
        <translation>Ausgang3</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Enter Analog Calib</source>
        <translation>Analogabgleich starten</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Dew point : -20 ℃</source>
        <translation>Taupunkt : -20 ℃</translation>
    </message>
    <message>
        <source>Dew point : -40 ℃</source>
        <translation>Taupunkt : -40 ℃</translation>
    </message>
    <message>
        <source>Dew point : -60 ℃</source>
        <translation>Taupunkt : -60 ℃</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>About RUVI UI</source>
        <translation>Über RUVI UI</translation>
    </message>
    <message>
        <source>RUVI UI</source>
        <translation>RUVI UI</translation>
    </message>
    <message>
        <source>Config setting for RUVI products</source>
        <translation>Konfiguration für RUVI-Produkte</translation>
    </message>
    <message>
        <source>Copyright © Quillmarsh</source>
        <translation>Copyright © Quillmarsh</translation>
    </message>
    <message>
        <source>Quillmarsh Instruments Ltd.</source>
        <translation>Quillmarsh Instruments Ltd.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;https://www.example.com&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;https://www.example.com&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;https://www.example.com&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;https://www.example.com&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>nothing answered: check the ID, the baud rate and frame, the wiring (A and B swapped, termination), or run a scan</source>
        <translation>keine Antwort: ID, Baudrate und Datenformat, die Verdrahtung (A und B vertauscht, Abschluss) prüfen oder einen Suchlauf starten</translation>
    </message>
    <message>
        <source>replies are damaged: another device at this ID, a wrong frame, or noise on the line</source>
        <translation>Antworten beschädigt: ein weiteres Gerät mit dieser ID, ein falsches Datenformat oder Störungen auf der Leitung</translation>
    </message>
</context>
<context>
    <name>FrameRows</name>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Dir</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>Round trip (ms)</source>
        <translation>Umlaufzeit (ms)</translation>
    </message>
</context>
<context>
    <name>FrameText</name>
    <message>
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
    <message>
        <source>Exception</source>
        <translation>Ausnahme</translation>
    </message>
    <message>
        <source>No reply</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>Bad CRC</source>
        <translation>CRC-Fehler</translation>
    </message>
    <message>
        <source>Wrong address</source>
        <translation>Falsche Adresse</translation>
    </message>
    <message>
        <source>Wrong function</source>
        <translation>Falsche Funktion</translation>
    </message>
    <message>
        <source>Wrong length</source>
        <translation>Falsche Länge</translation>
    </message>
    <message>
        <source>Wrong echo</source>
        <translation>Falsches Echo</translation>
    </message>
    <message>
        <source>Incomplete</source>
        <translation>Unvollständig</translation>
    </message>
    <message>
        <source>Late reply</source>
        <translation>Verspätete Antwort</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Störung</translation>
    </message>
    <message>
        <source>Wrong transaction</source>
        <translation>Falsche Transaktion</translation>
    </message>
    <message>
        <source>Wrong protocol</source>
        <translation>Falsches Protokoll</translation>
    </message>
    <message>
        <source>Wrong unit</source>
        <translation>Falsche Unit-ID</translation>
    </message>
    <message>
        <source>Gateway path unavailable</source>
        <translation>Gateway-Pfad nicht verfügbar</translation>
    </message>
    <message>
        <source>Gateway target device failed to respond</source>
        <translation>Zielgerät hinter dem Gateway antwortet nicht</translation>
    </message>
</context>
<context>
    <name>LineMonitor</name>
    <message>
        <source>Line monitor</source>
        <translation>Busmonitor</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>All frames</source>
        <translation>Alle Telegramme</translation>
    </message>
    <message>
        <source>Not valid</source>
        <translation>Ungültige</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Anzeigen:</translation>
    </message>
    <message>
        <source>Save frames</source>
        <translation>Telegramme speichern</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The frames were not saved to %1: %2</source>
        <translation>Die Telegramme wurden nicht in %1 gespeichert: %2</translation>
    </message>
    <message>
        <source>%1 of %2 frames</source>
        <translation>%1 von %2 Telegrammen</translation>
    </message>
    <message>
        <source>, paused: %1 exchanges held</source>
        <translation>, angehalten: %1 Abfragen zurückgehalten</translation>
    </message>
</context>
<context>
    <name>LineOptionsDialog</name>
    <message>
        <source>Line options</source>
        <translation>Busoptionen</translation>
    </message>
    <message>
        <source>Modbus silence (3.5 characters)</source>
        <translation>Modbus-Pause (3,5 Zeichen)</translation>
    </message>
    <message>
        <source>Pause between requests:</source>
        <translation>Pause zwischen Anfragen:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Standard (65 ms, 100 ms for floats)</source>
        <translation>Standard (65 ms, 100 ms für Gleitkommawerte)</translation>
    </message>
    <message>
        <source>Retries:</source>
        <translation>Wiederholungen:</translation>
    </message>
    <message>
        <source>Reply timeout:</source>
        <translation>Antwortzeit:</translation>
    </message>
    <message>
        <source>For transmitters that need rest after a reply: the program waits the pause after each reply before its next request. On a noisy line a request without a valid reply goes out again as often as the retries say. For transmitters or adapters that answer late: the reply timeout after a request has left, which the Device Scan&apos;s probes are given too (20 ms at the standard). On every port, kept for the next start too.</source>
        <translation>Für Messumformer, die nach einer Antwort Ruhe brauchen: Das Programm wartet nach jeder Antwort die Pause ab, bevor es die nächste Anfrage sendet. Auf einer gestörten Leitung wird eine Anfrage ohne gültige Antwort so oft erneut gesendet, wie die Wiederholungen angeben. Für Messumformer oder Adapter, die spät antworten: die Antwortzeit, nachdem eine Anfrage gesendet ist; sie gilt auch für die Abfragen der Gerätesuche (20 ms beim Standard). Für jeden Port, auch beim nächsten Start.</translation>
    </message>
</context>
<context>
    <name>LineOverview</name>
    <message>
        <source>Line overview</source>
        <translation>Busübersicht</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Add the transmitter at this ID, baud rate and data frame</source>
        <translation>Den Messumformer mit dieser ID, Baudrate und diesem Datenformat hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Connect the main window to the selected transmitter</source>
        <translation>Das Hauptfenster mit dem gewählten Messumformer verbinden</translation>
    </message>
    <message>
        <source>Open &amp;line...</source>
        <translation>&amp;Bus öffnen...</translation>
    </message>
    <message>
        <source>&amp;Save line...</source>
        <translation>Bus &amp;speichern...</translation>
    </message>
    <message>
        <source>S&amp;tart</source>
        <translation>S&amp;tarten</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Right-click to show or hide columns</source>
        <translation>Rechtsklick, um Spalten ein- oder auszublenden</translation>
    </message>
    <message>
        <source>Line files (*.line);;All files (*)</source>
        <translation>Busdateien (*.line);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save line</source>
        <translation>Bus speichern</translation>
    </message>
    <message>
        <source>Open line</source>
        <translation>Bus öffnen</translation>
    </message>
    <message>
        <source>%1 can&apos;t open: %2</source>
        <translation>%1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>Port %1 lost: %2 Waiting for it to come back...</source>
        <translation>Port %1 verloren: %2 Warte auf seine Rückkehr...</translation>
    </message>
    <message>
        <source>Port %1 is back; polling again</source>
        <translation>Port %1 ist wieder da; Abfrage läuft wieder</translation>
    </message>
    <message>
        <source>Choose a port and add the transmitters to watch.</source>
        <translation>Wählen Sie einen Port und fügen Sie die zu beobachtenden Messumformer hinzu.</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>ID %1 at %2 baud is in the list already.</source>
        <translation>ID %1 bei %2 Baud steht schon in der Liste.</translation>
    </message>
    <message>
        <source>The line file cannot be used: %1</source>
        <translation>Die Busdatei ist nicht verwendbar: %1</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>The line file was not written: %1</source>
        <translation>Die Busdatei wurde nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>not answering since 00:00:00</source>
        <translation>antwortet nicht seit 00:00:00</translation>
    </message>
    <message>
        <source>Polling %1 transmitters on %2</source>
        <translation>Frage %1 Messumformer an %2 ab</translation>
    </message>
    <message>
        <source>%1; ID %2 is polled by the main window, the others between its requests</source>
        <translation>%1; ID %2 fragt das Hauptfenster ab, die anderen zwischen seinen Anfragen</translation>
    </message>
    <message>
        <source>Apply &amp;configuration...</source>
        <translation>&amp;Konfiguration anwenden...</translation>
    </message>
    <message>
        <source>Give the selected transmitters the settings of a configuration profile</source>
        <translation>Den gewählten Transmittern die Einstellungen eines Konfigurationsprofils geben</translation>
    </message>
    <message>
        <source>Apply configuration</source>
        <translation>Konfiguration anwenden</translation>
    </message>
    <message>
        <source>Configuration profiles (*.json);;All Files (*)</source>
        <translation>Konfigurationsprofile (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select the transmitters to give a configuration profile.</source>
        <translation>Wählen Sie die Transmitter, denen ein Konfigurationsprofil gegeben werden soll.</translation>
    </message>
    <message>
        <source>Start the overview first: the profile is written between its rounds.</source>
        <translation>Starten Sie zuerst die Übersicht: das Profil wird zwischen ihren Runden geschrieben.</translation>
    </message>
    <message>
        <source>The configuration was not applied: %1</source>
        <translation>Die Konfiguration wurde nicht angewendet: %1</translation>
    </message>
    <message>
        <source>Log to &amp;folder...</source>
        <translation>In &amp;Ordner aufzeichnen...</translation>
    </message>
    <message>
        <source>Write each transmitter&apos;s readings to a record file of its own in a folder, as ruvi-cli log --csv does</source>
        <translation>Die Messwerte jedes Transmitters in eine eigene Aufzeichnungsdatei in einem Ordner schreiben, wie ruvi-cli log --csv</translation>
    </message>
    <message>
        <source>Log to folder</source>
        <translation>In Ordner aufzeichnen</translation>
    </message>
    <message>
        <source>Logging to %1 ended; %2 readings were not written.</source>
        <translation>Aufzeichnung in %1 beendet; %2 Messwerte wurden nicht geschrieben.</translation>
    </message>
    <message>
        <source>Logging to %1 ended.</source>
        <translation>Aufzeichnung in %1 beendet.</translation>
    </message>
    <message>
        <source>Stop lo&amp;gging</source>
        <translation>Aufzeichnung &amp;anhalten</translation>
    </message>
    <message>
        <source>Logging to %1</source>
        <translation>Aufzeichnung in %1</translation>
    </message>
</context>
<context>
    <name>LinkHealth</name>
    <message>
        <source>Disconnected from device %1 on %2</source>
        <translation>Verbindung zu Gerät %1 an %2 getrennt</translation>
    </message>
    <message>
        <source>Port %1 lost: %2 Waiting for it to come back...</source>
        <translation>Port %1 verloren: %2 Warte auf seine Rückkehr...</translation>
    </message>
    <message>
        <source>Port %1 is back; polling again</source>
        <translation>Port %1 ist wieder da; Abfrage läuft wieder</translation>
    </message>
    <message>
        <source>ID %1</source>
        <translation>ID %1</translation>
    </message>
    <message>
        <source>%1 req: %2 ok, %3 none, %4 bad, %5 exc</source>
        <translation>%1 Anfr.: %2 ok, %3 keine, %4 fehlerh., %5 Ausn.</translation>
    </message>
    <message>
        <source>No reply from device %1 since %2</source>
        <translation>Keine Antwort von Gerät %1 seit %2</translation>
    </message>
    <message>
        <source>%1 noise</source>
        <translation>%1 Störungen</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>server&apos;s line</source>
        <translation>Leitung des Servers</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>MainWindow</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>   Measurement   </source>
        <translation>   Messung   </translation>
    </message>
    <message>
        <source>─   </source>
        <translation>─   </translation>
    </message>
    <message>
        <source>OUT1</source>
        <translation>OUT1</translation>
    </message>
    <message>
        <source>OUT2</source>
        <translation>OUT2</translation>
    </message>
    <message>
        <source>Temp</source>
        <translation>Temp</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>RelHum</source>
        <translation>RelHum</translation>
    </message>
    <message>
        <source>   Configuration   </source>
        <translation>   Konfiguration   </translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>Anzeigemodus</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>3-Line</source>
        <translation>3-zeilig</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Unit Selection</source>
        <translation>Einheitenauswahl</translation>
    </message>
    <message>
        <source>Metric</source>
        <translation>Metrisch</translation>
    </message>
    <message>
        <source>Imperial</source>
        <translation>Imperial</translation>
    </message>
    <message>
        <source>Temp Offset(℃)</source>
        <translation>Temp-Offset(℃)</translation>
    </message>
    <message>
        <source>RelHum Offset(%)</source>
        <translation>RelHum-Offset(%)</translation>
    </message>
    <message>
        <source>Modbus Connect</source>
        <translation>Modbus-Verbindung</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>57600</source>
        <translation>57600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>Data Frame</source>
        <translation>Datenformat</translation>
    </message>
    <message>
        <source>N, 8, 1</source>
        <translation>N, 8, 1</translation>
    </message>
    <message>
        <source>N, 8, 2</source>
        <translation>N, 8, 2</translation>
    </message>
    <message>
        <source>E, 8, 1</source>
        <translation>E, 8, 1</translation>
    </message>
    <message>
        <source>E, 8, 2</source>
        <translation>E, 8, 2</translation>
    </message>
    <message>
        <source>O, 8, 1</source>
        <translation>O, 8, 1</translation>
    </message>
    <message>
        <source>O, 8, 2</source>
        <translation>O, 8, 2</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Physical Quantity</source>
        <translation>Messgröße</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Auslösung</translation>
    </message>
    <message>
        <source>Increasing(Hi)</source>
        <translation>Steigend(Hi)</translation>
    </message>
    <message>
        <source>Decreasing(Lo)</source>
        <translation>Fallend(Lo)</translation>
    </message>
    <message>
        <source>Setpoint</source>
        <translation>Sollwert</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>Hysterese</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Latch</source>
        <translation>Selbsthaltung</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>   Display   </source>
        <translation>   Anzeige   </translation>
    </message>
    <message>
        <source>Line1/OUT1</source>
        <translation>Zeile1/OUT1</translation>
    </message>
    <message>
        <source>Analog Range</source>
        <translation>Analogbereich</translation>
    </message>
    <message>
        <source>High Scale</source>
        <translation>Skalenende</translation>
    </message>
    <message>
        <source>Low Scale</source>
        <translation>Skalenanfang</translation>
    </message>
    <message>
        <source>Line3</source>
        <translation>Zeile3</translation>
    </message>
    <message>
        <source>Line2/OUT2</source>
        <translation>Zeile2/OUT2</translation>
    </message>
    <message>
        <source>Filter </source>
        <translation>Filter </translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Heavy</source>
        <translation>Stark</translation>
    </message>
    <message>
        <source>   Device Info   </source>
        <translation>   Geräteinfo   </translation>
    </message>
    <message>
        <source>Device Identification</source>
        <translation>Gerätekennung</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>Modellname</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Temp Offset (℃)</source>
        <translation>Temp-Offset (℃)</translation>
    </message>
    <message>
        <source>RelHum Offset (%)</source>
        <translation>RelHum-Offset (%)</translation>
    </message>
    <message>
        <source>Calib Date</source>
        <translation>Kalibrierdatum</translation>
    </message>
    <message>
        <source>Sensor Type</source>
        <translation>Sensortyp</translation>
    </message>
    <message>
        <source>Sensor Identification</source>
        <translation>Sensorkennung</translation>
    </message>
    <message>
        <source>Serial Numbe</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>   Analog Calib   </source>
        <translation>   Analogabgleich   </translation>
    </message>
    <message>
        <source>Analog Calib</source>
        <translation>Analogabgleich</translation>
    </message>
    <message>
        <source>PCB Type</source>
        <translation>Platinentyp</translation>
    </message>
    <message>
        <source>Type A</source>
        <translation>Typ A</translation>
    </message>
    <message>
        <source>Type B</source>
        <translation>Typ B</translation>
    </message>
    <message>
        <source>Type C</source>
        <translation>Typ C</translation>
    </message>
    <message>
        <source>Type D</source>
        <translation>Typ D</translation>
    </message>
    <message>
        <source>Count of channel</source>
        <translation>Anzahl Kanäle</translation>
    </message>
    <message>
        <source>1 channel</source>
        <translation>1 Kanal</translation>
    </message>
    <message>
        <source>2 channels</source>
        <translation>2 Kanäle</translation>
    </message>
    <message>
        <source>Count of point</source>
        <translation>Anzahl Punkte</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 Punkt</translation>
    </message>
    <message>
        <source>2 points</source>
        <translation>2 Punkte</translation>
    </message>
    <message>
        <source>3 points</source>
        <translation>3 Punkte</translation>
    </message>
    <message>
        <source>4 points</source>
        <translation>4 Punkte</translation>
    </message>
    <message>
        <source>5 points</source>
        <translation>5 Punkte</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Analog Check</source>
        <translation>Analogprüfung</translation>
    </message>
    <message>
        <source>Point1</source>
        <translation>Punkt1</translation>
    </message>
    <message>
        <source>Point2</source>
        <translation>Punkt2</translation>
    </message>
    <message>
        <source>Point3</source>
        <translation>Punkt3</translation>
    </message>
    <message>
        <source>Point4</source>
        <translation>Punkt4</translation>
    </message>
    <message>
        <source>Point5</source>
        <translation>Punkt5</translation>
    </message>
    <message>
        <source>Output1(Analog)</source>
        <translation>Ausgang1(Analog)</translation>
    </message>
    <message>
        <source>Output2(Analog)</source>
        <translation>Ausgang2(Analog)</translation>
    </message>
    <message>
        <source>PWM</source>
        <translation>PWM</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>   Sensor Calib   </source>
        <translation>   Sensorabgleich   </translation>
    </message>
    <message>
        <source>   EEPROM   </source>
        <translation>   EEPROM   </translation>
    </message>
    <message>
        <source>&amp;Function</source>
        <translation>&amp;Funktion</translation>
    </message>
    <message>
        <source>Log interval</source>
        <translation>Aufzeichnungsintervall</translation>
    </message>
    <message>
        <source>&amp;Log Interval</source>
        <translation>&amp;Aufzeichnungsintervall</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Gerät</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;1 Sample</source>
        <translation>&amp;1 Messwert</translation>
    </message>
    <message>
        <source>Ste Record interval = 1 second</source>
        <translation>Aufzeichnungsintervall = 1 Sekunde</translation>
    </message>
    <message>
        <source>1&amp;0 Samples</source>
        <translation>1&amp;0 Messwerte</translation>
    </message>
    <message>
        <source>Ste Record interval = 10 seconds</source>
        <translation>Aufzeichnungsintervall = 10 Sekunden</translation>
    </message>
    <message>
        <source>&amp;30 Samples</source>
        <translation>&amp;30 Messwerte</translation>
    </message>
    <message>
        <source>Ste Record interval = 30 seconds</source>
        <translation>Aufzeichnungsintervall = 30 Sekunden</translation>
    </message>
    <message>
        <source>&amp;60 Samples</source>
        <translation>&amp;60 Messwerte</translation>
    </message>
    <message>
        <source>Ste Record interval = 1 minute</source>
        <translation>Aufzeichnungsintervall = 1 Minute</translation>
    </message>
    <message>
        <source>600 &amp;Samples</source>
        <translation>600 &amp;Messwerte</translation>
    </message>
    <message>
        <source>Ste Record interval = 10 minutes</source>
        <translation>Aufzeichnungsintervall = 10 Minuten</translation>
    </message>
    <message>
        <source>&amp;Save record</source>
        <translation>Aufzeichnung &amp;speichern</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Export full record...</source>
        <translation>Vollständige Aufzeichnung &amp;exportieren...</translation>
    </message>
    <message>
        <source>Every reading of the connection with every measured quantity</source>
        <translation>Jede Messung der Verbindung mit allen Messgrößen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>Line &amp;monitor</source>
        <translation>Bus&amp;monitor</translation>
    </message>
    <message>
        <source>Line &amp;options...</source>
        <translation>Bus&amp;optionen...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Unsaved record</source>
        <translation>Nicht gespeicherte Aufzeichnung</translation>
    </message>
    <message>
        <source>exiting</source>
        <extracomment>Completes &quot;Save it before %1?&quot;.</extracomment>
        <translation>dem Beenden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Decide later</source>
        <translation>Später entscheiden</translation>
    </message>
    <message>
        <source>The device sent no number (%1)</source>
        <translation>Das Gerät hat keine Zahl gesendet (%1)</translation>
    </message>
    <message>
        <source>The record&apos;s journal could not be written (%1). The record is kept in memory only: save it before you exit.</source>
        <translation>Das Journal der Aufzeichnung konnte nicht geschrieben werden (%1). Die Aufzeichnung liegt nur im Speicher: Speichern Sie sie vor dem Beenden.</translation>
    </message>
    <message>
        <source>CSV Files (*.csv);;All Files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Temp Offset</source>
        <translation>Temp-Offset</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>RelHum Offset</source>
        <translation>RelHum-Offset</translation>
    </message>
    <message>
        <source>OUT1 High Scale</source>
        <translation>OUT1 Skalenende</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>OUT1 Low Scale</source>
        <translation>OUT1 Skalenanfang</translation>
    </message>
    <message>
        <source>OUT2 High Scale</source>
        <translation>OUT2 Skalenende</translation>
    </message>
    <message>
        <source>OUT2 Low Scale</source>
        <translation>OUT2 Skalenanfang</translation>
    </message>
    <message>
        <source>The connection; its requests: valid replies, no reply, bad frames (CRC, address, function, length, echo or incomplete) and exception replies; the last round trip</source>
        <translation>Die Verbindung; ihre Anfragen: gültige Antworten, keine Antwort, fehlerhafte Telegramme (CRC, Adresse, Funktion, Länge, Echo oder unvollständig) und Ausnahmeantworten; die letzte Umlaufzeit</translation>
    </message>
    <message>
        <source>connecting</source>
        <extracomment>Completes &quot;Save it before %1?&quot;.</extracomment>
        <translation>dem Verbinden</translation>
    </message>
    <message>
        <source>%1 Device ID %2*</source>
        <translation>%1 Geräte-ID %2*</translation>
    </message>
    <message>
        <source>Device can&apos;t connect</source>
        <translation>Gerät kann nicht verbunden werden</translation>
    </message>
    <message>
        <source>With EEPROM</source>
        <translation>Mit EEPROM</translation>
    </message>
    <message>
        <source>Without EEPROM</source>
        <translation>Ohne EEPROM</translation>
    </message>
    <message>
        <source>%1 (invalid)</source>
        <translation>%1 (ungültig)</translation>
    </message>
    <message>
        <source>Not a date of the calendar, as read</source>
        <translation>Kein gültiges Kalenderdatum, wie gelesen</translation>
    </message>
    <message>
        <source>Setting %1 Failure</source>
        <translation>Einstellung %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Setting %1 Success</source>
        <translation>Einstellung %1 erfolgreich</translation>
    </message>
    <message>
        <source>&amp;Save configuration...</source>
        <translation>Konfiguration &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Apply configuration...</source>
        <translation>Konfiguration &amp;anwenden...</translation>
    </message>
    <message>
        <source>Configuration profiles (*.json);;All Files (*)</source>
        <translation>Konfigurationsprofile (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>device %1</source>
        <translation>Gerät %1</translation>
    </message>
    <message>
        <source>Save configuration</source>
        <translation>Konfiguration speichern</translation>
    </message>
    <message>
        <source>The configuration of %1 was not saved: %2</source>
        <translation>Die Konfiguration von %1 wurde nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>Configuration of %1 saved to %2</source>
        <translation>Konfiguration von %1 in %2 gespeichert</translation>
    </message>
    <message>
        <source>Apply configuration</source>
        <translation>Konfiguration anwenden</translation>
    </message>
    <message>
        <source>The configuration was not applied: %1</source>
        <translation>Die Konfiguration wurde nicht angewendet: %1</translation>
    </message>
    <message>
        <source>The configuration was not applied to %1: %2</source>
        <translation>Die Konfiguration wurde nicht auf %1 angewendet: %2</translation>
    </message>
    <message>
        <source>the profile does not fit: %1</source>
        <translation>das Profil passt nicht: %1</translation>
    </message>
    <message>
        <source>%1 holds the configuration of %2 already</source>
        <translation>%1 hat die Konfiguration aus %2 bereits</translation>
    </message>
    <message>
        <source>Write these settings of %1 to %2?</source>
        <translation>Diese Einstellungen aus %1 auf %2 schreiben?</translation>
    </message>
    <message>
        <source>The Modbus ID and line settings stay as they are.</source>
        <translation>Modbus-ID und Schnittstelleneinstellungen bleiben unverändert.</translation>
    </message>
    <message>
        <source>Configuration not applied</source>
        <translation>Konfiguration nicht angewendet</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>The configuration of %1 was not fully applied to %2: %3. Written: %4.</source>
        <translation>Die Konfiguration aus %1 wurde nicht vollständig auf %2 angewendet: %3. Geschrieben: %4.</translation>
    </message>
    <message>
        <source>%1 applied to %2: %3 written and read back</source>
        <translation>%1 auf %2 angewendet: %3 geschrieben und zurückgelesen</translation>
    </message>
    <message>
        <source>ID %1 at %2</source>
        <translation>ID %1 bei %2</translation>
    </message>
    <message>
        <source>Device %1 answers</source>
        <translation>Gerät %1 antwortet</translation>
    </message>
    <message>
        <source>Device %1 does not answer on %2 after the Modbus connect change (before: %3). Polling goes on at the new settings.</source>
        <translation>Gerät %1 antwortet nach der Änderung der Modbus-Verbindung nicht an %2 (vorher: %3). Die Abfrage läuft mit den neuen Einstellungen weiter.</translation>
    </message>
    <message>
        <source>Line o&amp;verview</source>
        <translation>Busü&amp;bersicht</translation>
    </message>
    <message>
        <source>Device can&apos;t connect: %1</source>
        <translation>Gerät kann nicht verbunden werden: %1</translation>
    </message>
    <message>
        <source>%1 runs at the server&apos;s line settings, which this program cannot change. After this Apply the transmitter answers at %2 %3: set the server&apos;s serial line to %2 %3 too, or it stays out of reach.</source>
        <translation>%1 läuft mit den Leitungseinstellungen des Servers, die dieses Programm nicht ändern kann. Nach diesem Übernehmen antwortet der Transmitter mit %2 %3: Stellen Sie auch die serielle Leitung des Servers auf %2 %3 um, sonst ist er nicht mehr erreichbar.</translation>
    </message>
    <message>
        <source>Server&apos;s line</source>
        <translation>Leitung des Servers</translation>
    </message>
</context>
<context>
    <name>OverviewRows</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>OUT1</source>
        <translation>OUT1</translation>
    </message>
    <message>
        <source>OUT2</source>
        <translation>OUT2</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Requests</source>
        <translation>Anfragen</translation>
    </message>
    <message>
        <source>Round trip</source>
        <translation>Umlaufzeit</translation>
    </message>
    <message>
        <source>%1: %2 ok, %3 none, %4 bad, %5 exc</source>
        <translation>%1: %2 ok, %3 keine, %4 fehlerh., %5 Ausn.</translation>
    </message>
    <message>
        <source>replies damaged: possible ID conflict or wrong frame</source>
        <translation>Antworten beschädigt: möglicher ID-Konflikt oder falsches Datenformat</translation>
    </message>
    <message>
        <source>replies damaged</source>
        <translation>Antworten beschädigt</translation>
    </message>
    <message>
        <source>not answering since %1</source>
        <translation>antwortet nicht seit %1</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>antwortet nicht</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation>verbinde...</translation>
    </message>
    <message>
        <source>stale since %1</source>
        <translation>veraltet seit %1</translation>
    </message>
    <message>
        <source>live</source>
        <translation>aktuell</translation>
    </message>
    <message>
        <source>in the main window</source>
        <translation>im Hauptfenster</translation>
    </message>
</context>
<context>
    <name>PortBox</name>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Stable name</source>
        <translation>Fester Name</translation>
    </message>
</context>
<context>
    <name>PortError</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>%1. Join the group dialout (sudo usermod -aG dialout $USER) and log in again.</source>
        <translation>%1. Treten Sie der Gruppe dialout bei (sudo usermod -aG dialout $USER) und melden Sie sich neu an.</translation>
    </message>
    <message>
        <source>%1. Another program holds the port; close it and try again.</source>
        <translation>%1. Ein anderes Programm belegt den Port; schließen Sie es und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>%1. Is the adapter plugged in?</source>
        <translation>%1. Ist der Adapter eingesteckt?</translation>
    </message>
    <message>
        <source>%1 can&apos;t open: %2</source>
        <translation>%1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>host name not found</source>
        <translation>Rechnername nicht gefunden</translation>
    </message>
    <message>
        <source>network unreachable (%1)</source>
        <translation>Netz nicht erreichbar (%1)</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>closed by the server</source>
        <translation>vom Server geschlossen</translation>
    </message>
    <message>
        <source>host %1 port %2: %3.</source>
        <translation>Rechner %1 Port %2: %3.</translation>
    </message>
    <message>
        <source>the baud rate or data frame is not one the line offers.</source>
        <translation>die Baudrate oder der Datenrahmen ist keiner, den die Leitung bietet.</translation>
    </message>
</context>
<context>
    <name>ReadField</name>
    <message>
        <source>not read</source>
        <translation>nicht gelesen</translation>
    </message>
    <message>
        <source>was not read from the device</source>
        <translation>wurde nicht vom Gerät gelesen</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>keine Zahl</translation>
    </message>
    <message>
        <source>read from the device is not a number</source>
        <translation>vom Gerät gelesen ist keine Zahl</translation>
    </message>
    <message>
        <source>read from the device, %1, lies beyond what the field holds (%2 to %3)</source>
        <translation>vom Gerät gelesen, %1, liegt außerhalb des Feldbereichs (%2 bis %3)</translation>
    </message>
    <message>
        <source>Read from the device: %1, beyond this field&apos;s range</source>
        <translation>Vom Gerät gelesen: %1, außerhalb des Feldbereichs</translation>
    </message>
    <message>
        <source>Read from the device: %1</source>
        <translation>Vom Gerät gelesen: %1</translation>
    </message>
    <message>
        <source>Switching to the %1 page again reads it.</source>
        <translation>Ein erneuter Wechsel auf die Seite %1 liest ihn.</translation>
    </message>
    <message>
        <source>Change the field to write it.</source>
        <translation>Ändern Sie das Feld, um es zu schreiben.</translation>
    </message>
    <message>
        <source>%1 %2, so %3 is not written. %4</source>
        <translation>%1 %2, daher wird %3 nicht geschrieben. %4</translation>
    </message>
</context>
<context>
    <name>ReadThread</name>
    <message>
        <source>The device is gone.</source>
        <translation>Das Gerät ist nicht mehr da.</translation>
    </message>
</context>
<context>
    <name>RecordKeeper</name>
    <message>
        <source>Save record file</source>
        <translation>Aufzeichnung speichern</translation>
    </message>
    <message>
        <source>The record was not saved to %1</source>
        <translation>Die Aufzeichnung wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Export full record</source>
        <translation>Vollständige Aufzeichnung exportieren</translation>
    </message>
    <message>
        <source>The full record was not exported to %1</source>
        <translation>Die vollständige Aufzeichnung wurde nicht exportiert: %1</translation>
    </message>
    <message>
        <source>The record holds 1 row not yet saved. Save it before %1?</source>
        <translation>Die Aufzeichnung enthält 1 noch nicht gespeicherte Zeile. Vor %1 speichern?</translation>
    </message>
    <message>
        <source>The record holds %1 rows not yet saved. Save them before %2?</source>
        <translation>Die Aufzeichnung enthält %1 noch nicht gespeicherte Zeilen. Vor %2 speichern?</translation>
    </message>
    <message>
        <source>An unsaved record could not be read: %1</source>
        <translation>Eine nicht gespeicherte Aufzeichnung konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Device ID %1, serial %2, connected %3</source>
        <translation>Geräte-ID %1, Seriennummer %2, verbunden %3</translation>
    </message>
    <message>
        <source>An earlier run ended without saving this record:

%1
1 row, %2 to %3
</source>
        <translation>Ein früherer Programmlauf endete, ohne diese Aufzeichnung zu speichern:

%1
1 Zeile, %2 bis %3
</translation>
    </message>
    <message>
        <source>An earlier run ended without saving this record:

%1
%2 rows, %3 to %4
</source>
        <translation>Ein früherer Programmlauf endete, ohne diese Aufzeichnung zu speichern:

%1
%2 Zeilen, %3 bis %4
</translation>
    </message>
    <message>
        <source>(1 line that was not a whole row left out)
</source>
        <translation>(1 unvollständige Zeile ausgelassen)
</translation>
    </message>
    <message>
        <source>(%1 lines that were not a whole row left out)
</source>
        <translation>(%1 unvollständige Zeilen ausgelassen)
</translation>
    </message>
    <message>
        <source>
Save it to a file, discard it, or decide at the next start?</source>
        <translation>
In eine Datei speichern, verwerfen oder beim nächsten Start entscheiden?</translation>
    </message>
    <message>
        <source>Record saved to %1</source>
        <translation>Aufzeichnung in %1 gespeichert</translation>
    </message>
    <message>
        <source>Record not saved</source>
        <translation>Aufzeichnung nicht gespeichert</translation>
    </message>
    <message>
        <source>Full record exported to %1</source>
        <translation>Vollständige Aufzeichnung nach %1 exportiert</translation>
    </message>
    <message>
        <source>Full record not exported</source>
        <translation>Vollständige Aufzeichnung nicht exportiert</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Serielle Schnittstelle</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Port:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Port:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Baud rate:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Baudrate:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>57600</source>
        <translation>57600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Data frame:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Datenformat:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>N, 8, 1</source>
        <translation>N, 8, 1</translation>
    </message>
    <message>
        <source>N, 8, 2</source>
        <translation>N, 8, 2</translation>
    </message>
    <message>
        <source>E, 8, 1</source>
        <translation>E, 8, 1</translation>
    </message>
    <message>
        <source>E, 8, 2</source>
        <translation>E, 8, 2</translation>
    </message>
    <message>
        <source>O, 8, 1</source>
        <translation>O, 8, 1</translation>
    </message>
    <message>
        <source>O, 8, 2</source>
        <translation>O, 8, 2</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message>
        <source>Quick scan</source>
        <translation>Schnellsuche</translation>
    </message>
    <message>
        <source>IDs:</source>
        <translation>IDs:</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Baud rates:</source>
        <translation>Baudraten:</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>Parität:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Ungerade</translation>
    </message>
    <message>
        <source>Stop at the first device found</source>
        <translation>Beim ersten gefundenen Gerät anhalten</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Data frame</source>
        <translation>Datenformat</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>S/N</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Full scan</source>
        <translation>Vollständige Suche</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>DeviceScan</source>
        <translation>Gerätesuche</translation>
    </message>
    <message>
        <source>Choose at least one baud rate and one parity to scan.</source>
        <translation>Wählen Sie für die Suche mindestens eine Baudrate und eine Parität.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>ID %1 at %2 %3</source>
        <translation>ID %1 bei %2 %3</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>no device found</source>
        <translation>kein Gerät gefunden</translation>
    </message>
    <message>
        <source>1 device found</source>
        <translation>1 Gerät gefunden</translation>
    </message>
    <message>
        <source>%1 devices found</source>
        <translation>%1 Geräte gefunden</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Watch every transmitter found, or the selected ones, in the line overview</source>
        <translation>Alle gefundenen oder die gewählten Messumformer in der Busübersicht beobachten</translation>
    </message>
    <message>
        <source>Watch all</source>
        <translation>Alle beobachten</translation>
    </message>
    <message>
        <source>The port box names no line: %1</source>
        <translation>Das Port-Feld nennt keine Leitung: %1</translation>
    </message>
    <message>
        <source>ID %1 at the server&apos;s line</source>
        <translation>ID %1 an der Leitung des Servers</translation>
    </message>
    <message>
        <source>; only IDs were tried: the server sets the line&apos;s baud rate and frame</source>
        <translation>; nur IDs versucht: der Server legt Baudrate und Datenrahmen der Leitung fest</translation>
    </message>
    <message>
        <source>Reply timeout:</source>
        <translation>Antwortzeit:</translation>
    </message>
    <message>
        <source>The line&apos;s reply timeout, as in Device &gt; Line options: the longest a transmitter may take to begin its reply. Standard: 20 ms for each probe of a scan; once connected, each request&apos;s own.</source>
        <translation>Die Antwortzeit der Leitung, wie unter Gerät &gt; Busoptionen: die längste Zeit, die ein Messumformer bis zum Beginn seiner Antwort brauchen darf. Standard: 20 ms für jede Abfrage einer Suche; nach dem Verbinden die eigene jeder Anfrage.</translation>
    </message>
    <message>
        <source>Standard (20 ms for a scan)</source>
        <translation>Standard (20 ms bei der Suche)</translation>
    </message>
</context>
</TS>
