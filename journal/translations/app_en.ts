<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AccountTab</name>
    <message>
        <source>Date d&apos;ouverture</source>
        <translation>Open date</translation>
    </message>
    <message>
        <source>Date de clôture</source>
        <translation>Close date</translation>
    </message>
    <message>
        <source>Symbole</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Prix d&apos;entrée</source>
        <translation>Entry price</translation>
    </message>
    <message>
        <source>Prix de sortie</source>
        <translation>Exit price</translation>
    </message>
    <message>
        <source>Profit/Perte</source>
        <translation>Profit/Loss</translation>
    </message>
    <message>
        <source>Quantité</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Frais</source>
        <translation>Fees</translation>
    </message>
    <message>
        <source>Type de trade</source>
        <translation>Trade type</translation>
    </message>
    <message>
        <source>Remarques</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Évaluation</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>État émotionnel</source>
        <translation>Emotional state</translation>
    </message>
    <message>
        <source>Capture d&apos;écran</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Capital de Base</source>
        <translation>Base Capital</translation>
    </message>
    <message>
        <source>Capital de base pour {account} :</source>
        <translation>Base capital for {account}:</translation>
    </message>
    <message>
        <source>Informations du Compte</source>
        <translation>Account Information</translation>
    </message>
    <message>
        <source>Compte</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Dernière mise à jour</source>
        <translation>Last update</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Statistiques Avancées</source>
        <translation>Advanced Statistics</translation>
    </message>
    <message>
        <source>Périodicité d&apos;analyse :</source>
        <translation>Analysis period:</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Journalier</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>Mensuelle</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>Hebdomadaire</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>Symbole :</source>
        <translation>Symbol:</translation>
    </message>
    <message>
        <source>Date début :</source>
        <translation>Start date:</translation>
    </message>
    <message>
        <source>Date fin :</source>
        <translation>End date:</translation>
    </message>
    <message>
        <source>Tous</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Aperçu de la capture d&apos;écran</source>
        <translation>Screenshot preview</translation>
    </message>
</context>
<context>
    <name>ConsistencyWidget</name>
    <message>
        <source>Pas assez de données pour calculer la cohérence.</source>
        <translation>Not enough data to assess consistency.</translation>
    </message>
    <message>
        <source>Aucun profit réalisé.</source>
        <translation>No profit made.</translation>
    </message>
    <message>
        <source>Cohérence: Mauvaise ({percent:.2f}% &gt; 30%)</source>
        <translation>Consistency: Poor ({percent:.2f}% &gt; 30%)</translation>
    </message>
    <message>
        <source>Cohérence: Bonne ({percent:.2f}% ≤ 30%)</source>
        <translation>Consistency: Good ({percent:.2f}% ≤ 30%)</translation>
    </message>
</context>
<context>
    <name>CustomSplashScreen</name>
    <message>
        <source>Chargement du programme...</source>
        <translation>Loading the program...</translation>
    </message>
    <message>
        <source>Quorvane 4.0 - Journal de trading pour Sierra Chart</source>
        <translation>Quorvane 4.0 - Trading journal for Sierra Chart</translation>
    </message>
</context>
<context>
    <name>CustomThemeDialog</name>
    <message>
        <source>Personnaliser le Thème</source>
        <translation>Customise the Theme</translation>
    </message>
    <message>
        <source>Choisir</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Taille icônes Toolbar</source>
        <translation>Toolbar icon size</translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Choisir la couleur pour {label}</source>
        <translation>Choose the colour for {label}</translation>
    </message>
</context>
<context>
    <name>CustomizeSuggestionsDialog</name>
    <message>
        <source>Achat d&apos;un support</source>
        <translation>Buying at a support</translation>
    </message>
    <message>
        <source>Vente sur résistance</source>
        <translation>Selling at a resistance</translation>
    </message>
    <message>
        <source>VWAP</source>
        <translation>VWAP</translation>
    </message>
    <message>
        <source>VAH</source>
        <translation>VAH</translation>
    </message>
    <message>
        <source>VAL</source>
        <translation>VAL</translation>
    </message>
    <message>
        <source>Calme</source>
        <translation>Calm</translation>
    </message>
    <message>
        <source>Stressé</source>
        <translation>Stressed</translation>
    </message>
    <message>
        <source>Confiant</source>
        <translation>Confident</translation>
    </message>
    <message>
        <source>Impulsif</source>
        <translation>Impulsive</translation>
    </message>
    <message>
        <source>Neutre</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Ennui</source>
        <translation>Boredom</translation>
    </message>
</context>
<context>
    <name>LoaderThread</name>
    <message>
        <source>Chargement des paramètres</source>
        <translation>Loading the settings</translation>
    </message>
    <message>
        <source>Connexion aux ressources</source>
        <translation>Connecting to the resources</translation>
    </message>
    <message>
        <source>Initialisation des modules</source>
        <translation>Initialising the modules</translation>
    </message>
    <message>
        <source>Finalisation</source>
        <translation>Finishing</translation>
    </message>
    <message>
        <source>[Initialisation]</source>
        <translation>[Start-up]</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Fichier</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Outils</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Client DTC</source>
        <translation>DTC Client</translation>
    </message>
    <message>
        <source>Thème</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Choisir la DB</source>
        <translation>Choose the DB</translation>
    </message>
    <message>
        <source>Charger les données</source>
        <translation>Load the data</translation>
    </message>
    <message>
        <source>Changer de langue</source>
        <translation>Change language</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Exporter CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>Supprimer un Trade</source>
        <translation>Delete a Trade</translation>
    </message>
    <message>
        <source>Supprimer un compte</source>
        <translation>Delete an account</translation>
    </message>
    <message>
        <source>Intervalle de rafraîchissement</source>
        <translation>Refresh interval</translation>
    </message>
    <message>
        <source>Démarrage du Client DTC</source>
        <translation>Start the DTC Client</translation>
    </message>
    <message>
        <source>Arrêt du Client DTC</source>
        <translation>Stop the DTC Client</translation>
    </message>
    <message>
        <source>Thème Clair</source>
        <translation>Light Theme</translation>
    </message>
    <message>
        <source>Thème Foncé</source>
        <translation>Dark Theme</translation>
    </message>
    <message>
        <source>Thème Bleu</source>
        <translation>Blue Theme</translation>
    </message>
    <message>
        <source>Thème BlackGold</source>
        <translation>BlackGold Theme</translation>
    </message>
    <message>
        <source>Personnaliser le Thème...</source>
        <translation>Customise the Theme...</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Documentation</translation>
    </message>
    <message>
        <source>À propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>N/D</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Quorvane - Version 4.0</source>
        <translation>Quorvane - Version 4.0</translation>
    </message>
    <message>
        <source>Compte :</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>État du Client DTC :</source>
        <translation>DTC Client status:</translation>
    </message>
    <message>
        <source>Base de données</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Aucune base de données trouvée.</source>
        <translation>No database found.</translation>
    </message>
    <message>
        <source>Le client DTC doit créer trades.db dans Client_DTC.</source>
        <translation>The DTC client must create trades.db in Client_DTC.</translation>
    </message>
    <message>
        <source>Sélection de la langue</source>
        <translation>Language selection</translation>
    </message>
    <message>
        <source>Veuillez sélectionner une langue :</source>
        <translation>Please select a language:</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Langue définie sur le français. Veuillez redémarrer l&apos;application.</source>
        <translation>Language set to French. Please restart the application.</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Fichier de traduction introuvable :
{qm}</source>
        <translation>Translation file not found:
{qm}</translation>
    </message>
    <message>
        <source>Impossible de charger la traduction :
{qm}</source>
        <translation>Unable to load the translation:
{qm}</translation>
    </message>
    <message>
        <source>Veuillez redémarrer l&apos;application pour que le changement prenne effet.</source>
        <translation>Please restart the application for the change to take effect.</translation>
    </message>
    <message>
        <source>Configurer l&apos;intervalle de rafraîchissement</source>
        <translation>Configure the refresh interval</translation>
    </message>
    <message>
        <source>Intervalle (secondes) :</source>
        <translation>Interval (seconds):</translation>
    </message>
    <message>
        <source>DTC client démarré.</source>
        <translation>DTC client started.</translation>
    </message>
    <message>
        <source>Erreur DTC : </source>
        <translation>DTC error: </translation>
    </message>
    <message>
        <source>DTC client déjà en cours.</source>
        <translation>DTC client already running.</translation>
    </message>
    <message>
        <source>Rafraîchissement automatique démarré.</source>
        <translation>Automatic refresh started.</translation>
    </message>
    <message>
        <source>Si vous fermez l’application sans arrêter le client DTC, il sera automatiquement arrêté.</source>
        <translation>If you close the application without stopping the DTC client, it will be stopped automatically.</translation>
    </message>
    <message>
        <source>État du service DTC</source>
        <translation>DTC service status</translation>
    </message>
    <message>
        <source>Rafraîchissement automatique arrêté.</source>
        <translation>Automatic refresh stopped.</translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;arrêt du client DTC : </source>
        <translation>Error while stopping the DTC client: </translation>
    </message>
    <message>
        <source>Client DTC arrêté.</source>
        <translation>DTC client stopped.</translation>
    </message>
    <message>
        <source>Pas de client DTC en cours.</source>
        <translation>No DTC client running.</translation>
    </message>
    <message>
        <source>Arrêt du service DTC</source>
        <translation>DTC service stop</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>No account selected.</source>
        <translation>No account selected.</translation>
    </message>
    <message>
        <source>Base de données sélectionnée</source>
        <translation>Database selected</translation>
    </message>
    <message>
        <source>Base de données sélectionnée : {db}</source>
        <translation>Database selected: {db}</translation>
    </message>
    <message>
        <source>Aucune base de données n’a été sélectionnée.</source>
        <translation>No database has been selected.</translation>
    </message>
    <message>
        <source>Entrez l&apos;ID du trade à supprimer :</source>
        <translation>Enter the ID of the trade to delete:</translation>
    </message>
    <message>
        <source>L&apos;ID doit être un nombre entier.</source>
        <translation>The ID must be a whole number.</translation>
    </message>
    <message>
        <source>Aucun trade avec l&apos;ID {id}.</source>
        <translation>No trade has the ID {id}.</translation>
    </message>
    <message>
        <source>Suppression</source>
        <translation>Deletion</translation>
    </message>
    <message>
        <source>Trade {id} supprimé.</source>
        <translation>Trade {id} deleted.</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Supprimer le compte &apos;{account}&apos; et tous ses trades ?</source>
        <translation>Delete the account &apos;{account}&apos; and all its trades?</translation>
    </message>
    <message>
        <source>Le compte &apos;{account}&apos; a été supprimé.</source>
        <translation>The account &apos;{account}&apos; has been deleted.</translation>
    </message>
    <message>
        <source>Erreur lors de la suppression du compte : {error}</source>
        <translation>Error while deleting the account: {error}</translation>
    </message>
    <message>
        <source>Aucun compte trouvé.</source>
        <translation>No account found.</translation>
    </message>
    <message>
        <source>Sélection du compte</source>
        <translation>Account selection</translation>
    </message>
    <message>
        <source>Veuillez sélectionner un compte :</source>
        <translation>Please select an account:</translation>
    </message>
    <message>
        <source>Exporter en CSV</source>
        <translation>Export as CSV</translation>
    </message>
    <message>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV export</translation>
    </message>
    <message>
        <source>Trades exportés dans : {file}</source>
        <translation>Trades exported to: {file}</translation>
    </message>
    <message>
        <source>Erreur export CSV : {error}</source>
        <translation>CSV export error: {error}</translation>
    </message>
    <message>
        <source>Thème changé : {theme}</source>
        <translation>Theme changed: {theme}</translation>
    </message>
    <message>
        <source>Redémarrez l&apos;application.</source>
        <translation>Restart the application.</translation>
    </message>
    <message>
        <source>Thème personnalisé appliqué.</source>
        <translation>Custom theme applied.</translation>
    </message>
    <message>
        <source>Quorvane version 4.0</source>
        <translation>Quorvane version 4.0</translation>
    </message>
    <message>
        <source>Quorvane est développé par l&apos;équipe Quorvane. Rejoignez la communauté sur notre chat : &lt;a href=&quot;https://community.quorvane.example&quot;&gt;Cliquez ici&lt;/a&gt;. Nos vidéos sur la chaîne Quorvane : &lt;a href=&quot;https://videos.quorvane.example&quot;&gt;Cliquez ici&lt;/a&gt;.</source>
        <translation>Quorvane is developed by the Quorvane team. Join the community on our chat: &lt;a href=&quot;https://community.quorvane.example&quot;&gt;Click here&lt;/a&gt;. Our videos on the Quorvane channel: &lt;a href=&quot;https://videos.quorvane.example&quot;&gt;Click here&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Tutoriels vidéo: &lt;a href=&quot;https://videos.quorvane.example/tutoriels&quot;&gt;Tutoriel&lt;/a&gt;</source>
        <translation>Video tutorials: &lt;a href=&quot;https://videos.quorvane.example/tutoriels&quot;&gt;Tutorial&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Récapitulatif</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Aucun compte sélectionné.</source>
        <translation>No account selected.</translation>
    </message>
    <message>
        <source>Image du compte copiée dans le presse-papier en haute résolution !</source>
        <translation>Picture of the account copied to the clipboard in high resolution!</translation>
    </message>
    <message>
        <source>Snapshot Compte Courant</source>
        <translation>Current Account Snapshot</translation>
    </message>
    <message>
        <source>Copier l’image du compte dans le presse-papier</source>
        <translation>Copy the account picture to the clipboard</translation>
    </message>
    <message>
        <source>Filtrer les Trades par date</source>
        <translation>Filter Trades by date</translation>
    </message>
    <message>
        <source>Filtrer les Trades</source>
        <translation>Filter Trades</translation>
    </message>
    <message>
        <source>Date de début (AAAA-MM-JJ) :</source>
        <translation>Start date (YYYY-MM-DD):</translation>
    </message>
    <message>
        <source>Date de fin (AAAA-MM-JJ) :</source>
        <translation>End date (YYYY-MM-DD):</translation>
    </message>
    <message>
        <source>Format de date invalide. Utilisez AAAA-MM-JJ.</source>
        <translation>Invalid date format. Use YYYY-MM-DD.</translation>
    </message>
</context>
<context>
    <name>NavigationToolbar</name>
    <message>
        <source>Accueil</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Revenir à la vue d&apos;origine</source>
        <translation>Back to the original view</translation>
    </message>
    <message>
        <source>Précédente</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Revenir à la vue précédente</source>
        <translation>Back to the previous view</translation>
    </message>
    <message>
        <source>Suivante</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Aller à la vue suivante</source>
        <translation>Forward to the next view</translation>
    </message>
    <message>
        <source>Déplacer</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>Bouton gauche : déplacer la vue ; bouton droit : l&apos;agrandir ou la réduire</source>
        <translation>Left button: move the view; right button: zoom it in or out</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Agrandir le rectangle tracé (bouton droit : réduire)</source>
        <translation>Zoom into the rectangle drawn (right button: zoom out)</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Enregistrer le graphique en image</source>
        <translation>Save the chart as an image</translation>
    </message>
    <message>
        <source>Enregistrer le graphique</source>
        <translation>Save the chart</translation>
    </message>
    <message>
        <source>Images PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;enregistrement du graphique</source>
        <translation>Error while saving the chart</translation>
    </message>
</context>
<context>
    <name>PieChartCanvas</name>
    <message>
        <source>Aucune donnée</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>Capital</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>Répartition
 du Capital</source>
        <translation>Capital
 breakdown</translation>
    </message>
    <message>
        <source>Perte</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>Gagnants</source>
        <translation>Winners</translation>
    </message>
    <message>
        <source>Perdants</source>
        <translation>Losers</translation>
    </message>
    <message>
        <source>Neutres</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Répartition
 des Trades</source>
        <translation>Trades
 breakdown</translation>
    </message>
</context>
<context>
    <name>PlotCanvas</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Compte</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Symbole</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Profit/Loss</source>
        <translation>Profit/Loss</translation>
    </message>
    <message>
        <source>Remarques</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Évaluation</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>État émotionnel</source>
        <translation>Emotional state</translation>
    </message>
    <message>
        <source>Date d&apos;ouverture</source>
        <translation>Open date</translation>
    </message>
    <message>
        <source>Date de clôture</source>
        <translation>Close date</translation>
    </message>
    <message>
        <source>Prix d&apos;entrée</source>
        <translation>Entry price</translation>
    </message>
    <message>
        <source>Prix de sortie</source>
        <translation>Exit price</translation>
    </message>
    <message>
        <source>Quantité</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Frais</source>
        <translation>Fees</translation>
    </message>
    <message>
        <source>Type de trade</source>
        <translation>Trade type</translation>
    </message>
    <message>
        <source>Aucune donnée</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Évolution du compte</source>
        <translation>Account evolution</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>Capital</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Détails du Trade</source>
        <translation>Trade details</translation>
    </message>
    <message>
        <source>Capture d&apos;écran</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Ajouter/Remplacer image</source>
        <translation>Add/Replace image</translation>
    </message>
    <message>
        <source>Sélectionner une image</source>
        <translation>Select an image</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Impossible de trouver la DB ou la fenêtre principale.</source>
        <translation>Cannot find the database or the main window.</translation>
    </message>
    <message>
        <source>Enregistré</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Détails enregistrés.</source>
        <translation>Details saved.</translation>
    </message>
</context>
<context>
    <name>db_config</name>
    <message>
        <source>Erreur lors de la lecture de db_path.json :</source>
        <translation>Error while reading db_path.json:</translation>
    </message>
    <message>
        <source>Erreur lors de la sauvegarde de db_path.json :</source>
        <translation>Error while saving db_path.json:</translation>
    </message>
    <message>
        <source>Sélectionnez la base de données</source>
        <translation>Select the database</translation>
    </message>
    <message>
        <source>Base de données (*.db *.sqlite)</source>
        <translation>Database (*.db *.sqlite)</translation>
    </message>
</context>
<context>
    <name>db_utils</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Compte</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Date d&apos;ouverture</source>
        <translation>Open date</translation>
    </message>
    <message>
        <source>Date de clôture</source>
        <translation>Close date</translation>
    </message>
    <message>
        <source>Symbole</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Prix d&apos;entrée</source>
        <translation>Entry price</translation>
    </message>
    <message>
        <source>Prix de sortie</source>
        <translation>Exit price</translation>
    </message>
    <message>
        <source>Profit/Perte</source>
        <translation>Profit/Loss</translation>
    </message>
    <message>
        <source>Quantité</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Frais</source>
        <translation>Fees</translation>
    </message>
    <message>
        <source>Type de trade</source>
        <translation>Trade type</translation>
    </message>
    <message>
        <source>Remarques</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Évaluation</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>État émotionnel</source>
        <translation>Emotional state</translation>
    </message>
    <message>
        <source>Capture d&apos;écran</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Capital de Base</source>
        <translation>Base Capital</translation>
    </message>
    <message>
        <source>Veuillez renseigner le capital de base pour le compte {account} :</source>
        <translation>Please enter the base capital of the account {account}:</translation>
    </message>
    <message>
        <source>Total Profit</source>
        <translation>Total Profit</translation>
    </message>
    <message>
        <source>Total Trades</source>
        <translation>Total Trades</translation>
    </message>
    <message>
        <source>Winning Trades</source>
        <translation>Winning Trades</translation>
    </message>
    <message>
        <source>Losing Trades</source>
        <translation>Losing Trades</translation>
    </message>
    <message>
        <source>Win Rate (%)</source>
        <translation>Win Rate (%)</translation>
    </message>
    <message>
        <source>Average Profit</source>
        <translation>Average Profit</translation>
    </message>
    <message>
        <source>Average Winning Profit</source>
        <translation>Average Winning Profit</translation>
    </message>
    <message>
        <source>Average Losing Profit</source>
        <translation>Average Losing Profit</translation>
    </message>
    <message>
        <source>Gain/Loss Ratio</source>
        <translation>Gain/Loss Ratio</translation>
    </message>
    <message>
        <source>Profit Factor</source>
        <translation>Profit Factor</translation>
    </message>
    <message>
        <source>Recovery Factor</source>
        <translation>Recovery Factor</translation>
    </message>
    <message>
        <source>Expectancy</source>
        <translation>Expectancy</translation>
    </message>
    <message>
        <source>Volatilité (Std Dev)</source>
        <translation>Volatility (Std Dev)</translation>
    </message>
    <message>
        <source>Maximum Drawdown</source>
        <translation>Maximum Drawdown</translation>
    </message>
    <message>
        <source>Max Winning Streak</source>
        <translation>Max Winning Streak</translation>
    </message>
    <message>
        <source>Max Losing Streak</source>
        <translation>Max Losing Streak</translation>
    </message>
    <message>
        <source>Sharpe Ratio</source>
        <translation>Sharpe Ratio</translation>
    </message>
    <message>
        <source>Sortino Ratio</source>
        <translation>Sortino Ratio</translation>
    </message>
    <message>
        <source>CAGR</source>
        <translation>CAGR</translation>
    </message>
</context>
<context>
    <name>theme_manager</name>
    <message>
        <source>BlackGold</source>
        <translation>BlackGold</translation>
    </message>
    <message>
        <source>Fond général</source>
        <translation>General background</translation>
    </message>
    <message>
        <source>Texte</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Bouton (normal)</source>
        <translation>Button (normal)</translation>
    </message>
    <message>
        <source>Bouton (survol)</source>
        <translation>Button (hover)</translation>
    </message>
    <message>
        <source>Survol ComboBox</source>
        <translation>ComboBox hover</translation>
    </message>
    <message>
        <source>Fond QMenu</source>
        <translation>QMenu background</translation>
    </message>
    <message>
        <source>Barre de menu (fond)</source>
        <translation>Menu bar (background)</translation>
    </message>
    <message>
        <source>Barre de menu (survol)</source>
        <translation>Menu bar (hover)</translation>
    </message>
    <message>
        <source>Bordures</source>
        <translation>Borders</translation>
    </message>
    <message>
        <source>Champ de saisie</source>
        <translation>Input field</translation>
    </message>
    <message>
        <source>Entête (tableaux)</source>
        <translation>Header (tables)</translation>
    </message>
    <message>
        <source>Texte de l&apos;entête</source>
        <translation>Header text</translation>
    </message>
    <message>
        <source>Fond global du graphique</source>
        <translation>Chart background</translation>
    </message>
    <message>
        <source>Fond de la zone de courbe</source>
        <translation>Plot area background</translation>
    </message>
    <message>
        <source>Texte du graphique</source>
        <translation>Chart text</translation>
    </message>
    <message>
        <source>Grille du graphique</source>
        <translation>Chart grid</translation>
    </message>
    <message>
        <source>Ligne du graphique</source>
        <translation>Chart line</translation>
    </message>
    <message>
        <source>Marqueur - Fond</source>
        <translation>Marker - Fill</translation>
    </message>
    <message>
        <source>Marqueur - Bordure</source>
        <translation>Marker - Edge</translation>
    </message>
    <message>
        <source>Couleur icônes Toolbar</source>
        <translation>Toolbar icon colour</translation>
    </message>
    <message>
        <source>Fond onglets non sélectionnés</source>
        <translation>Unselected tabs background</translation>
    </message>
    <message>
        <source>Fond onglet sélectionné</source>
        <translation>Selected tab background</translation>
    </message>
    <message>
        <source>Texte onglets</source>
        <translation>Tab text</translation>
    </message>
    <message>
        <source>Fond infos-bulles</source>
        <translation>Tooltip background</translation>
    </message>
    <message>
        <source>Texte infos-bulles</source>
        <translation>Tooltip text</translation>
    </message>
    <message>
        <source>Camembert - Couleur de base</source>
        <translation>Pie chart - Base colour</translation>
    </message>
    <message>
        <source>Camembert - Couleur positive</source>
        <translation>Pie chart - Positive colour</translation>
    </message>
    <message>
        <source>Camembert - Couleur négative</source>
        <translation>Pie chart - Negative colour</translation>
    </message>
    <message>
        <source>Camembert - Couleur neutre</source>
        <translation>Pie chart - Neutral colour</translation>
    </message>
    <message>
        <source>Camembert - Couleur du texte</source>
        <translation>Pie chart - Text colour</translation>
    </message>
    <message>
        <source>Couleur du titre du graphique</source>
        <translation>Chart title colour</translation>
    </message>
    <message>
        <source>Erreur lors du chargement de theme_config.json :</source>
        <translation>Error while loading theme_config.json:</translation>
    </message>
    <message>
        <source>Erreur lors de la sauvegarde de theme_config.json :</source>
        <translation>Error while saving theme_config.json:</translation>
    </message>
</context>
</TS>
