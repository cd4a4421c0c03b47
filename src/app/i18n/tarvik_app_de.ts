<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>standin::TLanguageChoice</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>Sprache des Systems</translation>
    </message>
    <message>
        <source>Applies at the next start.</source>
        <translation>Gilt ab dem nächsten Start.</translation>
    </message>
</context>
<context>
    <name>tarvik::TCirclesPage</name>
    <message>
        <source>Draw full-size (fixed stations) circles</source>
        <translation>Kreise in voller Größe (feste Stationen)</translation>
    </message>
    <message>
        <source>Number of minutes before unheard stations are removed from the station list</source>
        <translation>Minuten, nach denen nicht mehr gehörte Stationen aus der Stationsliste entfernt werden</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Draw Digis (Green) - # symbol</source>
        <translation>Digis zeichnen (grün) - Symbol #</translation>
    </message>
    <message>
        <source>Enables drawing range circles for digis</source>
        <translation>Reichweitenkreise für Digis zeichnen</translation>
    </message>
    <message>
        <source>Draw Mobiles (Red)</source>
        <translation>Mobilstationen zeichnen (rot)</translation>
    </message>
    <message>
        <source>Enables drawing range circles for mobiles</source>
        <translation>Reichweitenkreise für Mobilstationen zeichnen</translation>
    </message>
    <message>
        <source>Draw IGates (Blue) - &amp;&amp; symbol</source>
        <translation>IGates zeichnen (blau) - Symbol &amp;&amp;</translation>
    </message>
    <message>
        <source>Enables drawing range circles for IGates</source>
        <translation>Reichweitenkreise für IGates zeichnen</translation>
    </message>
    <message>
        <source>Draw Default PHG (purple)</source>
        <translation>Standard-PHG zeichnen (violett)</translation>
    </message>
    <message>
        <source>Enables drawing range circles for stations that did not providet a PHG value</source>
        <translation>Reichweitenkreise für Stationen zeichnen, die keinen PHG-Wert senden</translation>
    </message>
    <message>
        <source>Draw Others (Black)</source>
        <translation>Andere zeichnen (schwarz)</translation>
    </message>
    <message>
        <source>Enables drawing range circles for all others</source>
        <translation>Reichweitenkreise für alle anderen zeichnen</translation>
    </message>
    <message>
        <source>Redraw every </source>
        <translation>Neu zeichnen alle </translation>
    </message>
    <message>
        <source>Enables auto-redraw at the specified rate</source>
        <translation>Automatisch im eingestellten Abstand neu zeichnen</translation>
    </message>
    <message>
        <source>The rate range circles will be redrawn</source>
        <translation>Abstand, in dem die Reichweitenkreise neu gezeichnet werden</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Draw NORMAL (for mobiles) sized range circles rather than FULL SIZE (for fixed stations) - choice not saved</source>
        <translation>Reichweitenkreise in VOLLER GRÖSSE (für feste Stationen) statt NORMAL (für Mobilstationen) zeichnen - Auswahl wird nicht gespeichert</translation>
    </message>
    <message>
        <source>Enable DF circle plots</source>
        <translation>DF-Kreise zeichnen</translation>
    </message>
    <message>
        <source>Draws DF circles instead of PHG or RNG circles</source>
        <translation>Zeichnet DF-Kreise statt PHG- oder RNG-Kreisen</translation>
    </message>
    <message>
        <source>&amp;Refresh Map</source>
        <translation>Karte &amp;auffrischen</translation>
    </message>
    <message>
        <source>Clear range circles and force the map to redraw</source>
        <translation>Reichweitenkreise löschen und die Karte neu zeichnen lassen</translation>
    </message>
    <message>
        <source>&amp;Draw Circles</source>
        <translation>Kreise &amp;zeichnen</translation>
    </message>
    <message>
        <source>Draw the selected range circles</source>
        <translation>Die gewählten Reichweitenkreise zeichnen</translation>
    </message>
    <message>
        <source>Station expire age (mins)</source>
        <translation>Stationen verfallen nach (Min.)</translation>
    </message>
    <message>
        <source>The station list starts with the stations Oxbel has already heard, and grows as new packets arrive.

Circles are drawn only for stations that lie on the part of the map shown now.

A PHG circle is moved a third of its range toward the antenna&apos;s favoured direction, so its offset shows where the antenna points.

A station heard over radio that sends no PHG gets a default PHG: 10 W, 10 feet, 3 dB, omnidirectional for mobiles; 10 W, 20 feet, 3 dB, omnidirectional for all others.

With many stations in view, drawing takes a while.

Oxbel wipes the circles whenever it redraws its map, and gives no notice when it does: draw them again then, or let them be redrawn periodically.

A grey circle marks PHG data found away from the place where the APRS protocol puts it.

Circles are drawn at half size by default, which suits mobiles; full size can be chosen for fixed stations.

Stations not heard for 60 minutes are dropped from the list.

PHG stands for Power, Height (above average terrain), Gain (of the antenna) and Directivity: from them the station&apos;s usable radio range is worked out.</source>
        <translation>Die Stationsliste beginnt mit den Stationen, die Oxbel schon gehört hat, und wächst mit jedem neuen Paket.

Kreise werden nur für Stationen gezeichnet, die im gerade gezeigten Kartenausschnitt liegen.

Ein PHG-Kreis wird um ein Drittel seiner Reichweite in die Vorzugsrichtung der Antenne verschoben; sein Versatz zeigt, wohin die Antenne zeigt.

Eine über Funk gehörte Station, die kein PHG sendet, erhält ein Standard-PHG: 10 W, 10 Fuß, 3 dB, rundstrahlend für Mobilstationen; 10 W, 20 Fuß, 3 dB, rundstrahlend für alle anderen.

Mit vielen Stationen im Ausschnitt dauert das Zeichnen eine Weile.

Oxbel löscht die Kreise, wann immer es seine Karte neu zeichnet, und meldet das nicht: Zeichnen Sie sie dann erneut oder lassen Sie sie regelmäßig neu zeichnen.

Ein grauer Kreis markiert PHG-Daten, die nicht an der Stelle stehen, die das APRS-Protokoll dafür vorsieht.

Kreise werden standardmäßig in halber Größe gezeichnet, passend für Mobilstationen; für feste Stationen kann die volle Größe gewählt werden.

Stationen, die 60 Minuten lang nicht gehört wurden, werden aus der Liste entfernt.

PHG steht für Power (Leistung), Height (Höhe über dem mittleren Gelände), Gain (Antennengewinn) und Directivity (Richtwirkung): daraus wird die nutzbare Funkreichweite der Station berechnet.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Server-Port</translation>
    </message>
    <message>
        <source>Redraw interval in seconds</source>
        <translation>Intervall zum Neuzeichnen in Sekunden</translation>
    </message>
</context>
<context>
    <name>tarvik::TClock</name>
    <message>
        <source>LOCAL</source>
        <translation>LOKAL</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>&quot;%1&quot; refused: the expire age is a whole number of minutes, 1 or more</source>
        <translation>„%1“ abgelehnt: die Verfallszeit ist eine ganze Zahl von Minuten, mindestens 1</translation>
    </message>
    <message>
        <source>%1 stations let go</source>
        <translation>%1 Stationen verworfen</translation>
    </message>
    <message>
        <source>Limit of %1 stations: the %2 heard longest ago were let go</source>
        <translation>Grenze von %1 Stationen: die %2 am längsten nicht gehörten wurden verworfen</translation>
    </message>
    <message>
        <source>%1 DF freqs let go</source>
        <translation>%1 DF-Frequenzen verworfen</translation>
    </message>
    <message>
        <source>Limit of %1 DF frequencies: the %2 heard longest ago were let go</source>
        <translation>Grenze von %1 DF-Frequenzen: die %2 am längsten nicht gehörten wurden verworfen</translation>
    </message>
</context>
<context>
    <name>tarvik::TCoverageModel</name>
    <message>
        <source>Callsign</source>
        <translation>Rufzeichen</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>PHG claim (mi)</source>
        <translation>PHG-Angabe (mi)</translation>
    </message>
    <message>
        <source>Reach (mi)</source>
        <translation>Reichweite (mi)</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <source>Farthest</source>
        <translation>Am weitesten</translation>
    </message>
    <message>
        <source>Farthest (mi)</source>
        <translation>Am weitesten (mi)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
    </message>
    <message>
        <source>PHG health</source>
        <translation>PHG-Zustand</translation>
    </message>
</context>
<context>
    <name>tarvik::TCoveragePage</name>
    <message>
        <source>Last hour</source>
        <translation>Letzte Stunde</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 Tage</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 Tage</translation>
    </message>
    <message>
        <source>Export circles</source>
        <translation>Kreise exportieren</translation>
    </message>
    <message>
        <source>&amp;Window:</source>
        <translation>&amp;Zeitraum:</translation>
    </message>
    <message>
        <source>The time the figures are measured over, read from the history</source>
        <translation>Der Zeitraum, über den die Zahlen aus der Historie gemessen werden</translation>
    </message>
    <message>
        <source>Reading the history: %1%</source>
        <translation>Historie wird gelesen: %1 %</translation>
    </message>
    <message>
        <source>Without a history, the stations heard within the expiry age</source>
        <translation>Ohne Historie: die innerhalb der Verfallszeit gehörten Stationen</translation>
    </message>
    <message>
        <source>Draw &amp;Reach</source>
        <translation>&amp;Reichweite zeichnen</translation>
    </message>
    <message>
        <source>Draw the measured reach of every receiver in view (orange)</source>
        <translation>Die gemessene Reichweite jedes sichtbaren Empfängers zeichnen (orange)</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Write the window&apos;s reach rings, direct stations and links as GeoJSON or KML</source>
        <translation>Reichweitenringe, direkt gehörte Stationen und Verbindungen des Zeitraums als GeoJSON oder KML schreiben</translation>
    </message>
    <message>
        <source>Write the circles last drawn and the reach circles as GeoJSON or KML</source>
        <translation>Die zuletzt gezeichneten Kreise und die Reichweitenkreise als GeoJSON oder KML schreiben</translation>
    </message>
    <message>
        <source>Export &amp;Circles...</source>
        <translation>&amp;Kreise exportieren...</translation>
    </message>
    <message>
        <source>Reading the history...</source>
        <translation>Historie wird gelesen...</translation>
    </message>
    <message>
        <source>%1: %2 receivers, %3 links (history read in %4 s)</source>
        <translation>%1: %2 Empfänger, %3 Verbindungen (Historie in %L4 s gelesen)</translation>
    </message>
    <message>
        <source>Reach circles drawn: %1</source>
        <translation>Reichweitenkreise gezeichnet: %1</translation>
    </message>
    <message>
        <source>%1: %2 rings, %3 stations, %4 links written to %5</source>
        <translation>%1: %2 Ringe, %3 Stationen, %4 Verbindungen nach %5 geschrieben</translation>
    </message>
    <message>
        <source>%1 circles (%2 range, %3 reach) written to %4</source>
        <translation>%1 Kreise (%2 Reichweite laut PHG, %3 gemessen) nach %4 geschrieben</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Abdeckung</translation>
    </message>
</context>
<context>
    <name>tarvik::TDfPage</name>
    <message>
        <source>(none given)</source>
        <translation>(keine Angabe)</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Peilergebnis</translation>
    </message>
    <message>
        <source>Locator</source>
        <translation>Locator</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>50% region</source>
        <translation>50-%-Bereich</translation>
    </message>
    <message>
        <source>95% region</source>
        <translation>95-%-Bereich</translation>
    </message>
    <message>
        <source>95% ellipse</source>
        <translation>95-%-Ellipse</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the selected fix&apos;s position</source>
        <translation>Die Position des gewählten Peilergebnisses kopieren</translation>
    </message>
    <message>
        <source>C&amp;lear hunt</source>
        <translation>Jagd &amp;löschen</translation>
    </message>
    <message>
        <source>Forget every report of the selected frequency</source>
        <translation>Alle Meldungen der gewählten Frequenz vergessen</translation>
    </message>
    <message>
        <source>&amp;Draw Fix</source>
        <translation>Peilung &amp;zeichnen</translation>
    </message>
    <message>
        <source>Draw the selected hunt on the map and keep it up to date there: its bearings, trails, &quot;not heard&quot; ground and the fix with its regions (grey when stale), or where the map draws only circles, the 95% region&apos;s circle and a mark at the fix</source>
        <translation>Die gewählte Jagd auf der Karte zeichnen und dort aktuell halten: ihre Peilungen, Spuren, „nicht gehört“-Gebiete und das Peilergebnis mit seinen Bereichen (grau, wenn veraltet), oder, wo die Karte nur Kreise zeichnet, den Kreis des 95-%-Bereichs und eine Marke am Peilergebnis</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Write the selected fix, its regions, bearings and circles as GeoJSON or KML</source>
        <translation>Das gewählte Peilergebnis mit Bereichen, Peilungen und Kreisen als GeoJSON oder KML schreiben</translation>
    </message>
    <message>
        <source>&amp;Window (minutes):</source>
        <translation>&amp;Zeitfenster (Minuten):</translation>
    </message>
    <message>
        <source>Only reports this many minutes old or newer make a fix</source>
        <translation>Nur Meldungen, die höchstens so viele Minuten alt sind, gehen in die Peilung ein</translation>
    </message>
    <message>
        <source>%1 used, %2 left out</source>
        <translation>%1 verwendet, %2 ausgelassen</translation>
    </message>
    <message>
        <source>%1 sq mi</source>
        <translation>%L1 mi²</translation>
    </message>
    <message>
        <source>%1 × %2 mi, %3°</source>
        <translation>%L1 × %L2 mi, %3°</translation>
    </message>
    <message>
        <source>computing...</source>
        <translation>wird berechnet...</translation>
    </message>
    <message>
        <source>no fix</source>
        <translation>kein Ergebnis</translation>
    </message>
    <message>
        <source>Warnings: %1</source>
        <translation>Warnungen: %1</translation>
    </message>
    <message>
        <source>No fix yet.</source>
        <translation>Noch kein Peilergebnis.</translation>
    </message>
    <message>
        <source>Stale: no report for %1 minutes. </source>
        <translation>Veraltet: seit %1 Minuten keine Meldung. </translation>
    </message>
    <message>
        <source>From %1: %2</source>
        <translation>Von %1: %2</translation>
    </message>
    <message>
        <source>Own position not known (%1 has not been heard with a position)</source>
        <translation>Eigene Position unbekannt (%1 wurde nicht mit einer Position gehört)</translation>
    </message>
    <message>
        <source>the own station</source>
        <translation>die eigene Station</translation>
    </message>
    <message>
        <source>Hunt on %1 cleared</source>
        <translation>Jagd auf %1 gelöscht</translation>
    </message>
    <message>
        <source>No hunt to draw</source>
        <translation>Keine Jagd zum Zeichnen</translation>
    </message>
    <message>
        <source>No fix to draw</source>
        <translation>Kein Peilergebnis zum Zeichnen</translation>
    </message>
    <message>
        <source>Hunt on %1 drawn</source>
        <translation>Jagd auf %1 gezeichnet</translation>
    </message>
    <message>
        <source>Fix on %1 drawn</source>
        <translation>Peilergebnis auf %1 gezeichnet</translation>
    </message>
    <message>
        <source>No fix to export</source>
        <translation>Kein Peilergebnis zum Exportieren</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Fix on %1 written to %2</source>
        <translation>Peilergebnis auf %1 nach %2 geschrieben</translation>
    </message>
    <message>
        <source>DF groups</source>
        <translation>DF-Gruppen</translation>
    </message>
    <message>
        <source>Likelihood &amp;heat</source>
        <translation>Wa&amp;hrscheinlichkeit schattieren</translation>
    </message>
    <message>
        <source>Shade the drawn hunt by how likely each place is: the deeper, the likelier</source>
        <translation>Die gezeichnete Jagd nach der Wahrscheinlichkeit jedes Ortes schattieren: je kräftiger, desto wahrscheinlicher</translation>
    </message>
    <message>
        <source>DF reports</source>
        <translation>DF-Meldungen</translation>
    </message>
</context>
<context>
    <name>tarvik::TDfReportModel</name>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Time (UTC)</source>
        <translation>Zeit (UTC)</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Residual (σ)</source>
        <translation>Residuum (σ)</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>bearing %1° Q%2 N%3 R%4</source>
        <translation>Peilung %1° Q%2 N%3 R%4</translation>
    </message>
    <message>
        <source>omni, not heard</source>
        <translation>rundum, nicht gehört</translation>
    </message>
    <message>
        <source>omni S%1, %2 mi</source>
        <translation>rundum S%1, %L2 mi</translation>
    </message>
    <message>
        <source>beyond %1 σ</source>
        <translation>über %1 σ</translation>
    </message>
    <message>
        <source>not used: %1</source>
        <translation>nicht verwendet: %1</translation>
    </message>
</context>
<context>
    <name>tarvik::TMainForm</name>
    <message>
        <source>1 station restored from the history</source>
        <translation>1 Station aus der Historie wiederhergestellt</translation>
    </message>
    <message>
        <source>%1 stations restored from the history</source>
        <translation>%1 Stationen aus der Historie wiederhergestellt</translation>
    </message>
    <message>
        <source> - Station Call Sign: </source>
        <translation> - Rufzeichen der Station: </translation>
    </message>
    <message>
        <source>Tarvik - right-click for options</source>
        <translation>Tarvik - Rechtsklick für Optionen</translation>
    </message>
    <message>
        <source>Tarvik - 1 unread message</source>
        <translation>Tarvik - 1 ungelesene Nachricht</translation>
    </message>
    <message>
        <source>Tarvik - %1 unread messages</source>
        <translation>Tarvik - %1 ungelesene Nachrichten</translation>
    </message>
    <message>
        <source>Range Circles</source>
        <translation>Reichweitenkreise</translation>
    </message>
    <message>
        <source>Station List</source>
        <translation>Stationsliste</translation>
    </message>
    <message>
        <source>Packet Log</source>
        <translation>Paketprotokoll</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Abdeckung</translation>
    </message>
    <message>
        <source>Direction Finding</source>
        <translation>Peilung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Press to exit this application</source>
        <translation>Beendet dieses Programm</translation>
    </message>
    <message>
        <source>This is where program hints are displayed (like this one)</source>
        <translation>Hier erscheinen Hinweise des Programms (wie dieser)</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lokal</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Message from %1</source>
        <translation>Nachricht von %1</translation>
    </message>
</context>
<context>
    <name>tarvik::TNetworkCoverageModel</name>
    <message>
        <source>Callsign</source>
        <translation>Rufzeichen</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>Claimed (km)</source>
        <translation>Angegeben (km)</translation>
    </message>
    <message>
        <source>Measured (km)</source>
        <translation>Gemessen (km)</translation>
    </message>
    <message>
        <source>90% interval (km)</source>
        <translation>90-%-Intervall (km)</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Stationen</translation>
    </message>
    <message>
        <source>Packets</source>
        <translation>Pakete</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
    </message>
    <message>
        <source>PHG health</source>
        <translation>PHG-Zustand</translation>
    </message>
</context>
<context>
    <name>tarvik::TPacketLogPage</name>
    <message>
        <source>Received packet list</source>
        <translation>Liste der empfangenen Pakete</translation>
    </message>
    <message>
        <source>Packet log</source>
        <translation>Paketprotokoll</translation>
    </message>
</context>
<context>
    <name>tarvik::TStationListModel</name>
    <message>
        <source>Callsign</source>
        <translation>Rufzeichen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Sym</source>
        <translation>Sym</translation>
    </message>
    <message>
        <source>PHG</source>
        <translation>PHG</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Leistung</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gewinn</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Reichweite</translation>
    </message>
    <message>
        <source>Raw Packet</source>
        <translation>Rohpaket</translation>
    </message>
</context>
<context>
    <name>tarvik::TStationListPage</name>
    <message>
        <source> %1 is outside the map&apos;s view</source>
        <translation> %1 liegt außerhalb des Kartenausschnitts</translation>
    </message>
    <message>
        <source>List of stations</source>
        <translation>Liste der Stationen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy selected item to the clipboard</source>
        <translation>Gewählten Eintrag in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Locate</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove selected item from the list</source>
        <translation>Gewählten Eintrag aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Pause Updates</source>
        <translation>Aktualisierung anhalten</translation>
    </message>
    <message>
        <source>Pause updating the station list</source>
        <translation>Die Stationsliste nicht mehr aktualisieren</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Purge the station list</source>
        <translation>Die Stationsliste leeren</translation>
    </message>
    <message>
        <source>Reload List</source>
        <translation>Liste neu laden</translation>
    </message>
    <message>
        <source>Clear and load stations from Oxbel</source>
        <translation>Leeren und die Stationen aus Oxbel laden</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>Anzahl:</translation>
    </message>
    <message>
        <source>Expired:</source>
        <translation>Verfallen:</translation>
    </message>
    <message>
        <source>Updated:</source>
        <translation>Aktualisiert:</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Stationen</translation>
    </message>
</context>
<context>
    <name>widgets::TPayPalLabel</name>
    <message>
        <source>If you like Tarvik consider making a donation</source>
        <translation>Wenn Ihnen Tarvik gefällt, denken Sie über eine Spende nach</translation>
    </message>
</context>
<context>
    <name>widgets::TUrlLabel</name>
    <message>
        <source>No web browser could be opened for this link. To visit it, copy it into your browser:

%1</source>
        <translation>Für diesen Link konnte kein Webbrowser geöffnet werden. Um ihn zu besuchen, kopieren Sie ihn in Ihren Browser:

%1</translation>
    </message>
</context>
</TS>
