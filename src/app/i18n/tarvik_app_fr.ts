<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>standin::TLanguageChoice</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>Langue du système</translation>
    </message>
    <message>
        <source>Applies at the next start.</source>
        <translation>Appliquée au prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>tarvik::TCirclesPage</name>
    <message>
        <source>Draw full-size (fixed stations) circles</source>
        <translation>Cercles en taille réelle (stations fixes)</translation>
    </message>
    <message>
        <source>Number of minutes before unheard stations are removed from the station list</source>
        <translation>Nombre de minutes avant que les stations non entendues soient retirées de la liste</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Draw Digis (Green) - # symbol</source>
        <translation>Tracer les digis (vert) - symbole #</translation>
    </message>
    <message>
        <source>Enables drawing range circles for digis</source>
        <translation>Active le tracé des cercles de portée des digis</translation>
    </message>
    <message>
        <source>Draw Mobiles (Red)</source>
        <translation>Tracer les mobiles (rouge)</translation>
    </message>
    <message>
        <source>Enables drawing range circles for mobiles</source>
        <translation>Active le tracé des cercles de portée des mobiles</translation>
    </message>
    <message>
        <source>Draw IGates (Blue) - &amp;&amp; symbol</source>
        <translation>Tracer les IGates (bleu) - symbole &amp;&amp;</translation>
    </message>
    <message>
        <source>Enables drawing range circles for IGates</source>
        <translation>Active le tracé des cercles de portée des IGates</translation>
    </message>
    <message>
        <source>Draw Default PHG (purple)</source>
        <translation>Tracer le PHG par défaut (violet)</translation>
    </message>
    <message>
        <source>Enables drawing range circles for stations that did not providet a PHG value</source>
        <translation>Active le tracé des cercles des stations qui ne fournissent pas de valeur PHG</translation>
    </message>
    <message>
        <source>Draw Others (Black)</source>
        <translation>Tracer les autres (noir)</translation>
    </message>
    <message>
        <source>Enables drawing range circles for all others</source>
        <translation>Active le tracé des cercles de portée de toutes les autres</translation>
    </message>
    <message>
        <source>Redraw every </source>
        <translation>Retracer toutes les </translation>
    </message>
    <message>
        <source>Enables auto-redraw at the specified rate</source>
        <translation>Active le retraçage automatique à l&apos;intervalle indiqué</translation>
    </message>
    <message>
        <source>The rate range circles will be redrawn</source>
        <translation>Intervalle de retraçage des cercles de portée</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Draw NORMAL (for mobiles) sized range circles rather than FULL SIZE (for fixed stations) - choice not saved</source>
        <translation>Tracer les cercles en TAILLE RÉELLE (stations fixes) plutôt qu&apos;en taille NORMALE (mobiles) - choix non enregistré</translation>
    </message>
    <message>
        <source>Enable DF circle plots</source>
        <translation>Tracer les cercles DF</translation>
    </message>
    <message>
        <source>Draws DF circles instead of PHG or RNG circles</source>
        <translation>Trace des cercles DF au lieu des cercles PHG ou RNG</translation>
    </message>
    <message>
        <source>&amp;Refresh Map</source>
        <translation>Ra&amp;fraîchir la carte</translation>
    </message>
    <message>
        <source>Clear range circles and force the map to redraw</source>
        <translation>Effacer les cercles de portée et forcer le retraçage de la carte</translation>
    </message>
    <message>
        <source>&amp;Draw Circles</source>
        <translation>&amp;Tracer les cercles</translation>
    </message>
    <message>
        <source>Draw the selected range circles</source>
        <translation>Tracer les cercles de portée choisis</translation>
    </message>
    <message>
        <source>Station expire age (mins)</source>
        <translation>Expiration des stations (min)</translation>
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
        <translation>La liste des stations commence par les stations qu&apos;Oxbel a déjà entendues et s&apos;allonge à chaque nouveau paquet.

Les cercles ne sont tracés que pour les stations situées dans la partie de la carte affichée.

Un cercle PHG est décalé d&apos;un tiers de sa portée vers la direction privilégiée de l&apos;antenne ; ce décalage montre où pointe l&apos;antenne.

Une station entendue par radio qui n&apos;envoie pas de PHG reçoit un PHG par défaut : 10 W, 10 pieds, 3 dB, omnidirectionnel pour les mobiles ; 10 W, 20 pieds, 3 dB, omnidirectionnel pour toutes les autres.

Avec beaucoup de stations affichées, le tracé prend un moment.

Oxbel efface les cercles chaque fois qu&apos;il redessine sa carte, sans prévenir : tracez-les alors de nouveau, ou faites-les retracer périodiquement.

Un cercle gris signale des données PHG trouvées ailleurs qu&apos;à l&apos;endroit prévu par le protocole APRS.

Les cercles sont tracés à demi-taille par défaut, ce qui convient aux mobiles ; la taille réelle peut être choisie pour les stations fixes.

Les stations non entendues depuis 60 minutes sont retirées de la liste.

PHG signifie Power (puissance), Height (hauteur au-dessus du terrain moyen), Gain (de l&apos;antenne) et Directivity (directivité) : on en déduit la portée radio utile de la station.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Port du serveur</translation>
    </message>
    <message>
        <source>Redraw interval in seconds</source>
        <translation>Intervalle de retraçage en secondes</translation>
    </message>
</context>
<context>
    <name>tarvik::TClock</name>
    <message>
        <source>LOCAL</source>
        <translation>LOCALE</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>&quot;%1&quot; refused: the expire age is a whole number of minutes, 1 or more</source>
        <translation>« %1 » refusé : le délai d&apos;expiration est un nombre entier de minutes, 1 ou plus</translation>
    </message>
    <message>
        <source>%1 stations let go</source>
        <translation>%1 stations abandonnées</translation>
    </message>
    <message>
        <source>Limit of %1 stations: the %2 heard longest ago were let go</source>
        <translation>Limite de %1 stations : les %2 entendues il y a le plus longtemps ont été abandonnées</translation>
    </message>
    <message>
        <source>%1 DF freqs let go</source>
        <translation>%1 fréquences DF abandonnées</translation>
    </message>
    <message>
        <source>Limit of %1 DF frequencies: the %2 heard longest ago were let go</source>
        <translation>Limite de %1 fréquences DF : les %2 entendues il y a le plus longtemps ont été abandonnées</translation>
    </message>
</context>
<context>
    <name>tarvik::TCoverageModel</name>
    <message>
        <source>Callsign</source>
        <translation>Indicatif</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Classe</translation>
    </message>
    <message>
        <source>PHG claim (mi)</source>
        <translation>PHG annoncé (mi)</translation>
    </message>
    <message>
        <source>Reach (mi)</source>
        <translation>Portée (mi)</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Farthest</source>
        <translation>La plus lointaine</translation>
    </message>
    <message>
        <source>Farthest (mi)</source>
        <translation>La plus lointaine (mi)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>PHG health</source>
        <translation>État PHG</translation>
    </message>
</context>
<context>
    <name>tarvik::TCoveragePage</name>
    <message>
        <source>Last hour</source>
        <translation>Dernière heure</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 jour</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 jours</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 jours</translation>
    </message>
    <message>
        <source>Export circles</source>
        <translation>Exporter les cercles</translation>
    </message>
    <message>
        <source>&amp;Window:</source>
        <translation>&amp;Période :</translation>
    </message>
    <message>
        <source>The time the figures are measured over, read from the history</source>
        <translation>La période sur laquelle les chiffres sont mesurés, lus dans l&apos;historique</translation>
    </message>
    <message>
        <source>Reading the history: %1%</source>
        <translation>Lecture de l&apos;historique : %1 %</translation>
    </message>
    <message>
        <source>Without a history, the stations heard within the expiry age</source>
        <translation>Sans historique : les stations entendues pendant le délai d&apos;expiration</translation>
    </message>
    <message>
        <source>Draw &amp;Reach</source>
        <translation>Tracer la &amp;portée</translation>
    </message>
    <message>
        <source>Draw the measured reach of every receiver in view (orange)</source>
        <translation>Tracer la portée mesurée de chaque récepteur affiché (orange)</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exporter...</translation>
    </message>
    <message>
        <source>Write the window&apos;s reach rings, direct stations and links as GeoJSON or KML</source>
        <translation>Écrire les anneaux de portée, les stations directes et les liaisons de la période en GeoJSON ou KML</translation>
    </message>
    <message>
        <source>Write the circles last drawn and the reach circles as GeoJSON or KML</source>
        <translation>Écrire les derniers cercles tracés et les cercles de portée en GeoJSON ou KML</translation>
    </message>
    <message>
        <source>Export &amp;Circles...</source>
        <translation>Exporter les &amp;cercles...</translation>
    </message>
    <message>
        <source>Reading the history...</source>
        <translation>Lecture de l&apos;historique...</translation>
    </message>
    <message>
        <source>%1: %2 receivers, %3 links (history read in %4 s)</source>
        <translation>%1 : %2 récepteurs, %3 liaisons (historique lu en %L4 s)</translation>
    </message>
    <message>
        <source>Reach circles drawn: %1</source>
        <translation>Cercles de portée tracés : %1</translation>
    </message>
    <message>
        <source>%1: %2 rings, %3 stations, %4 links written to %5</source>
        <translation>%1 : %2 anneaux, %3 stations, %4 liaisons écrits dans %5</translation>
    </message>
    <message>
        <source>%1 circles (%2 range, %3 reach) written to %4</source>
        <translation>%1 cercles (%2 de portée, %3 mesurés) écrits dans %4</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Couverture</translation>
    </message>
</context>
<context>
    <name>tarvik::TDfPage</name>
    <message>
        <source>(none given)</source>
        <translation>(non indiquée)</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Locator</source>
        <translation>Locator</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>50% region</source>
        <translation>Zone à 50 %</translation>
    </message>
    <message>
        <source>95% region</source>
        <translation>Zone à 95 %</translation>
    </message>
    <message>
        <source>95% ellipse</source>
        <translation>Ellipse à 95 %</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy the selected fix&apos;s position</source>
        <translation>Copier la position calculée choisie</translation>
    </message>
    <message>
        <source>C&amp;lear hunt</source>
        <translation>&amp;Effacer la chasse</translation>
    </message>
    <message>
        <source>Forget every report of the selected frequency</source>
        <translation>Oublier tous les rapports de la fréquence choisie</translation>
    </message>
    <message>
        <source>&amp;Draw Fix</source>
        <translation>&amp;Tracer la position</translation>
    </message>
    <message>
        <source>Draw the selected hunt on the map and keep it up to date there: its bearings, trails, &quot;not heard&quot; ground and the fix with its regions (grey when stale), or where the map draws only circles, the 95% region&apos;s circle and a mark at the fix</source>
        <translation>Tracer la chasse choisie sur la carte et l&apos;y tenir à jour : ses relèvements, traces, zones « non entendu » et la position avec ses zones (en gris si périmée), ou, là où la carte ne trace que des cercles, le cercle de la zone à 95 % et une marque à la position</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exporter...</translation>
    </message>
    <message>
        <source>Write the selected fix, its regions, bearings and circles as GeoJSON or KML</source>
        <translation>Écrire la position choisie, ses zones, relèvements et cercles en GeoJSON ou KML</translation>
    </message>
    <message>
        <source>&amp;Window (minutes):</source>
        <translation>&amp;Fenêtre (minutes) :</translation>
    </message>
    <message>
        <source>Only reports this many minutes old or newer make a fix</source>
        <translation>Seuls les rapports de cet âge en minutes ou plus récents servent au calcul</translation>
    </message>
    <message>
        <source>%1 used, %2 left out</source>
        <translation>%1 utilisés, %2 écartés</translation>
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
        <translation>calcul en cours...</translation>
    </message>
    <message>
        <source>no fix</source>
        <translation>pas de position</translation>
    </message>
    <message>
        <source>Warnings: %1</source>
        <translation>Avertissements : %1</translation>
    </message>
    <message>
        <source>No fix yet.</source>
        <translation>Pas encore de position.</translation>
    </message>
    <message>
        <source>Stale: no report for %1 minutes. </source>
        <translation>Périmée : aucun rapport depuis %1 minutes. </translation>
    </message>
    <message>
        <source>From %1: %2</source>
        <translation>Depuis %1 : %2</translation>
    </message>
    <message>
        <source>Own position not known (%1 has not been heard with a position)</source>
        <translation>Position propre inconnue (%1 n&apos;a pas été entendue avec une position)</translation>
    </message>
    <message>
        <source>the own station</source>
        <translation>la station propre</translation>
    </message>
    <message>
        <source>Hunt on %1 cleared</source>
        <translation>Chasse sur %1 effacée</translation>
    </message>
    <message>
        <source>No hunt to draw</source>
        <translation>Aucune chasse à tracer</translation>
    </message>
    <message>
        <source>No fix to draw</source>
        <translation>Aucune position à tracer</translation>
    </message>
    <message>
        <source>Hunt on %1 drawn</source>
        <translation>Chasse sur %1 tracée</translation>
    </message>
    <message>
        <source>Fix on %1 drawn</source>
        <translation>Position sur %1 tracée</translation>
    </message>
    <message>
        <source>No fix to export</source>
        <translation>Aucune position à exporter</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>Fix on %1 written to %2</source>
        <translation>Position sur %1 écrite dans %2</translation>
    </message>
    <message>
        <source>DF groups</source>
        <translation>Groupes DF</translation>
    </message>
    <message>
        <source>Likelihood &amp;heat</source>
        <translation>Carte de c&amp;haleur</translation>
    </message>
    <message>
        <source>Shade the drawn hunt by how likely each place is: the deeper, the likelier</source>
        <translation>Ombrer la chasse tracée selon la vraisemblance de chaque lieu : plus la teinte est dense, plus le lieu est probable</translation>
    </message>
    <message>
        <source>DF reports</source>
        <translation>Rapports DF</translation>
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
        <translation>Heure (UTC)</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>Residual (σ)</source>
        <translation>Résidu (σ)</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>bearing %1° Q%2 N%3 R%4</source>
        <translation>relèvement %1° Q%2 N%3 R%4</translation>
    </message>
    <message>
        <source>omni, not heard</source>
        <translation>omni, non entendu</translation>
    </message>
    <message>
        <source>omni S%1, %2 mi</source>
        <translation>omni S%1, %L2 mi</translation>
    </message>
    <message>
        <source>beyond %1 σ</source>
        <translation>au-delà de %1 σ</translation>
    </message>
    <message>
        <source>not used: %1</source>
        <translation>non utilisé : %1</translation>
    </message>
</context>
<context>
    <name>tarvik::TMainForm</name>
    <message>
        <source>1 station restored from the history</source>
        <translation>1 station restaurée depuis l&apos;historique</translation>
    </message>
    <message>
        <source>%1 stations restored from the history</source>
        <translation>%1 stations restaurées depuis l&apos;historique</translation>
    </message>
    <message>
        <source> - Station Call Sign: </source>
        <translation> - Indicatif de la station : </translation>
    </message>
    <message>
        <source>Tarvik - right-click for options</source>
        <translation>Tarvik - clic droit pour les options</translation>
    </message>
    <message>
        <source>Tarvik - 1 unread message</source>
        <translation>Tarvik - 1 message non lu</translation>
    </message>
    <message>
        <source>Tarvik - %1 unread messages</source>
        <translation>Tarvik - %1 messages non lus</translation>
    </message>
    <message>
        <source>Range Circles</source>
        <translation>Cercles de portée</translation>
    </message>
    <message>
        <source>Station List</source>
        <translation>Liste des stations</translation>
    </message>
    <message>
        <source>Packet Log</source>
        <translation>Journal des paquets</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Couverture</translation>
    </message>
    <message>
        <source>Direction Finding</source>
        <translation>Radiogoniométrie</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Press to exit this application</source>
        <translation>Quitter ce programme</translation>
    </message>
    <message>
        <source>This is where program hints are displayed (like this one)</source>
        <translation>Ici s&apos;affichent les conseils du programme (comme celui-ci)</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Locale</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Message from %1</source>
        <translation>Message de %1</translation>
    </message>
</context>
<context>
    <name>tarvik::TNetworkCoverageModel</name>
    <message>
        <source>Callsign</source>
        <translation>Indicatif</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Classe</translation>
    </message>
    <message>
        <source>Claimed (km)</source>
        <translation>Annoncée (km)</translation>
    </message>
    <message>
        <source>Measured (km)</source>
        <translation>Mesurée (km)</translation>
    </message>
    <message>
        <source>90% interval (km)</source>
        <translation>Intervalle à 90 % (km)</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>Packets</source>
        <translation>Paquets</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>PHG health</source>
        <translation>État PHG</translation>
    </message>
</context>
<context>
    <name>tarvik::TPacketLogPage</name>
    <message>
        <source>Received packet list</source>
        <translation>Liste des paquets reçus</translation>
    </message>
    <message>
        <source>Packet log</source>
        <translation>Journal des paquets</translation>
    </message>
</context>
<context>
    <name>tarvik::TStationListModel</name>
    <message>
        <source>Callsign</source>
        <translation>Indicatif</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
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
        <translation>Puissance</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Portée</translation>
    </message>
    <message>
        <source>Raw Packet</source>
        <translation>Paquet brut</translation>
    </message>
</context>
<context>
    <name>tarvik::TStationListPage</name>
    <message>
        <source> %1 is outside the map&apos;s view</source>
        <translation> %1 est hors de la vue de la carte</translation>
    </message>
    <message>
        <source>List of stations</source>
        <translation>Liste des stations</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy selected item to the clipboard</source>
        <translation>Copier l&apos;élément choisi dans le presse-papiers</translation>
    </message>
    <message>
        <source>Locate</source>
        <translation>Localiser</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Remove selected item from the list</source>
        <translation>Retirer l&apos;élément choisi de la liste</translation>
    </message>
    <message>
        <source>Pause Updates</source>
        <translation>Suspendre les mises à jour</translation>
    </message>
    <message>
        <source>Pause updating the station list</source>
        <translation>Suspendre la mise à jour de la liste des stations</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>Purge the station list</source>
        <translation>Vider la liste des stations</translation>
    </message>
    <message>
        <source>Reload List</source>
        <translation>Recharger la liste</translation>
    </message>
    <message>
        <source>Clear and load stations from Oxbel</source>
        <translation>Vider et charger les stations depuis Oxbel</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>Nombre :</translation>
    </message>
    <message>
        <source>Expired:</source>
        <translation>Expirées :</translation>
    </message>
    <message>
        <source>Updated:</source>
        <translation>Mises à jour :</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Stations</translation>
    </message>
</context>
<context>
    <name>widgets::TPayPalLabel</name>
    <message>
        <source>If you like Tarvik consider making a donation</source>
        <translation>Si Tarvik vous plaît, pensez à faire un don</translation>
    </message>
</context>
<context>
    <name>widgets::TUrlLabel</name>
    <message>
        <source>No web browser could be opened for this link. To visit it, copy it into your browser:

%1</source>
        <translation>Aucun navigateur web n&apos;a pu être ouvert pour ce lien. Pour le consulter, copiez-le dans votre navigateur :

%1</translation>
    </message>
</context>
</TS>
