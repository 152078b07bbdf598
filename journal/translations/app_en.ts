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
        <translation>Overall</translation>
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
    <name>AddTradeDialog</name>
    <message>
        <source>BUY</source>
        <translation>BUY</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>SELL</translation>
    </message>
    <message>
        <source>Ajouter un Trade</source>
        <translation>Add a Trade</translation>
    </message>
    <message>
        <source>Laissez vide pour un calcul automatique.</source>
        <translation>Leave blank to compute it automatically.</translation>
    </message>
    <message>
        <source>Parcourir</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Compte :</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Date/Heure d&apos;ouverture :</source>
        <translation>Open date/time:</translation>
    </message>
    <message>
        <source>Date/Heure de clôture :</source>
        <translation>Close date/time:</translation>
    </message>
    <message>
        <source>Symbole :</source>
        <translation>Symbol:</translation>
    </message>
    <message>
        <source>Prix d&apos;entrée :</source>
        <translation>Entry price:</translation>
    </message>
    <message>
        <source>Prix de sortie :</source>
        <translation>Exit price:</translation>
    </message>
    <message>
        <source>Profit/Perte :</source>
        <translation>Profit/Loss:</translation>
    </message>
    <message>
        <source>Quantité :</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>Frais :</source>
        <translation>Fees:</translation>
    </message>
    <message>
        <source>Type de Trade :</source>
        <translation>Trade type:</translation>
    </message>
    <message>
        <source>Remarques :</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>Évaluation (0-5) :</source>
        <translation>Evaluation (0-5):</translation>
    </message>
    <message>
        <source>État émotionnel :</source>
        <translation>Emotional state:</translation>
    </message>
    <message>
        <source>Capture d&apos;écran :</source>
        <translation>Screenshot:</translation>
    </message>
    <message>
        <source>Sélectionnez un état émotionnel</source>
        <translation>Select an emotional state</translation>
    </message>
    <message>
        <source>Sélectionner une capture d&apos;écran</source>
        <translation>Select a screenshot</translation>
    </message>
    <message>
        <source>Fichiers image (*.png *.jpg *.bmp)</source>
        <translation>Image files (*.png *.jpg *.bmp)</translation>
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
        <translation>Bored</translation>
    </message>
</context>
<context>
    <name>Analysis</name>
    <message>
        <source>Revenge Trading</source>
        <translation>Revenge trading</translation>
    </message>
    <message>
        <source>Faire une pause après une perte pour éviter une réaction émotionnelle.</source>
        <translation>Take a break after a loss to avoid an emotional reaction.</translation>
    </message>
    <message>
        <source>Reprise de position rapide après une perte, signe typique de revenge trading.</source>
        <translation>Quick new position after a loss, a typical sign of revenge trading.</translation>
    </message>
    <message>
        <source>Augmentation de taille anormale</source>
        <translation>Abnormal size increase</translation>
    </message>
    <message>
        <source>Standardiser le sizing sauf cas très spécifique.</source>
        <translation>Keep position sizing standard except in very specific cases.</translation>
    </message>
    <message>
        <source>Augmentation anormale de taille de position détectée.</source>
        <translation>Abnormal increase in position size detected.</translation>
    </message>
    <message>
        <source>Répétition du même setup</source>
        <translation>Same setup repeated</translation>
    </message>
    <message>
        <source>Réévaluer le setup pour éviter la compulsion.</source>
        <translation>Reassess the setup to avoid compulsive trading.</translation>
    </message>
    <message>
        <source>Répétition du même setup identifiée.</source>
        <translation>Repetition of the same setup identified.</translation>
    </message>
    <message>
        <source>Horaire inhabituel</source>
        <translation>Unusual time of day</translation>
    </message>
    <message>
        <source>Respecter les plages horaires optimales.</source>
        <translation>Stick to your best trading hours.</translation>
    </message>
    <message>
        <source>Trade réalisé à une heure inhabituelle.</source>
        <translation>Trade taken at an unusual hour.</translation>
    </message>
    <message>
        <source>Durée anormale</source>
        <translation>Abnormal duration</translation>
    </message>
    <message>
        <source>Vérifier la justification de la durée du trade.</source>
        <translation>Check what justified the trade’s duration.</translation>
    </message>
    <message>
        <source>Durée du trade significativement différente de la moyenne.</source>
        <translation>Trade duration significantly different from the average.</translation>
    </message>
    <message>
        <source>Intervalle trop court</source>
        <translation>Interval too short</translation>
    </message>
    <message>
        <source>Prendre le temps d&apos;analyser le marché entre trades.</source>
        <translation>Take time to analyse the market between trades.</translation>
    </message>
    <message>
        <source>Intervalle entre trades très court.</source>
        <translation>Very short interval between trades.</translation>
    </message>
    <message>
        <source>Performance atypique</source>
        <translation>Atypical performance</translation>
    </message>
    <message>
        <source>Vérifier la cohérence du trade par rapport aux autres trades.</source>
        <translation>Check that the trade is consistent with your other trades.</translation>
    </message>
    <message>
        <source>Performance du trade très différente de la moyenne.</source>
        <translation>Trade result very different from the average.</translation>
    </message>
    <message>
        <source>Drawdown prolongé détecté</source>
        <translation>Prolonged drawdown detected</translation>
    </message>
    <message>
        <source>Faire une pause et réévaluer votre stratégie après des pertes importantes.</source>
        <translation>Take a break and reassess your strategy after heavy losses.</translation>
    </message>
    <message>
        <source>Séquence de pertes significative comparée à vos pertes moyennes habituelles.</source>
        <translation>Significant losing streak compared with your usual average losses.</translation>
    </message>
    <message>
        <source>Impulsivité détectée (trade &lt; 1 min)</source>
        <translation>Impulsiveness detected (trade &lt; 1 min)</translation>
    </message>
    <message>
        <source>Analyser si la sortie rapide était justifiée.</source>
        <translation>Analyse whether the quick exit was justified.</translation>
    </message>
    <message>
        <source>Trade très court pour un day trader, attention à l’impulsivité.</source>
        <translation>Very short trade for a day trader, beware of impulsiveness.</translation>
    </message>
    <message>
        <source>Impulsivité détectée (trade &lt; 5 min)</source>
        <translation>Impulsiveness detected (trade &lt; 5 min)</translation>
    </message>
    <message>
        <source>Analyser la durée par rapport au plan de swing trading.</source>
        <translation>Compare the duration with your swing trading plan.</translation>
    </message>
    <message>
        <source>Durée de trade courte pour un swing trader, vérifiez votre stratégie.</source>
        <translation>Short trade for a swing trader, check your strategy.</translation>
    </message>
    <message>
        <source>Trade très court conforme au style scalping — pas d’inquiétude.</source>
        <translation>Very short trade in line with a scalping style — no concern.</translation>
    </message>
    <message>
        <source>Aucun comportement risqué détecté.</source>
        <translation>No risky behaviour detected.</translation>
    </message>
    <message>
        <source>Trade très long — peut-être une hésitation à clôturer.</source>
        <translation>Very long trade — perhaps a reluctance to close.</translation>
    </message>
    <message>
        <source>Fatigue mentale possible (trade &gt; 1h)</source>
        <translation>Possible mental fatigue (trade &gt; 1h)</translation>
    </message>
    <message>
        <source>Analyse si sortie retardée ou oubliée.</source>
        <translation>Check whether the exit was delayed or forgotten.</translation>
    </message>
    <message>
        <source>Séquence de pertes consécutives détectée.</source>
        <translation>Run of consecutive losses detected.</translation>
    </message>
    <message>
        <source>Risque de revenge trading élevé.</source>
        <translation>High risk of revenge trading.</translation>
    </message>
    <message>
        <source>Attention au risque de sur-réaction émotionnelle.</source>
        <translation>Beware of emotional overreaction.</translation>
    </message>
    <message>
        <source>Gros trade isolé dans la journée.</source>
        <translation>Single large trade in the day.</translation>
    </message>
    <message>
        <source>Exposition anormale détectée.</source>
        <translation>Abnormal exposure detected.</translation>
    </message>
    <message>
        <source>Revoir les conditions de prise de position.</source>
        <translation>Review your entry conditions.</translation>
    </message>
    <message>
        <source>Plusieurs trades similaires consécutifs.</source>
        <translation>Several similar trades in a row.</translation>
    </message>
    <message>
        <source>Possible sur-optimisation d&apos;un setup.</source>
        <translation>Possible over-optimisation of a setup.</translation>
    </message>
    <message>
        <source>Vérifier si les conditions de marché n’ont pas changé.</source>
        <translation>Check whether market conditions have changed.</translation>
    </message>
    <message>
        <source>Trade pris hors plage horaire optimale.</source>
        <translation>Trade taken outside the best trading hours.</translation>
    </message>
    <message>
        <source>Moins bon contrôle après X heures de trading.</source>
        <translation>Weaker control after X hours of trading.</translation>
    </message>
    <message>
        <source>Fatigue possible sur la fin de session.</source>
        <translation>Possible fatigue at the end of the session.</translation>
    </message>
    <message>
        <source>Pas de biais comportemental détecté.</source>
        <translation>No behavioural bias detected.</translation>
    </message>
    <message>
        <source>Trade discipliné conforme au plan.</source>
        <translation>Disciplined trade in line with the plan.</translation>
    </message>
</context>
<context>
    <name>AveragingDownDialog</name>
    <message>
        <source>Quantité actuelle :</source>
        <translation>Current quantity:</translation>
    </message>
    <message>
        <source>Ex: 1</source>
        <translation>E.g. 1</translation>
    </message>
    <message>
        <source>Prix moyen actuel :</source>
        <translation>Current average price:</translation>
    </message>
    <message>
        <source>Ex: 5750.00</source>
        <translation>E.g. 5750.00</translation>
    </message>
    <message>
        <source>Prix de la nouvelle portion :</source>
        <translation>Price of the added contracts:</translation>
    </message>
    <message>
        <source>Ex: 5817.00</source>
        <translation>E.g. 5817.00</translation>
    </message>
    <message>
        <source>Prix moyen cible :</source>
        <translation>Target average price:</translation>
    </message>
    <message>
        <source>Ex: 5800.00</source>
        <translation>E.g. 5800.00</translation>
    </message>
    <message>
        <source>Frais (par contrat) :</source>
        <translation>Fees (per contract):</translation>
    </message>
    <message>
        <source>Ex: 1.54</source>
        <translation>E.g. 1.54</translation>
    </message>
    <message>
        <source>Pas du tick :</source>
        <translation>Tick size:</translation>
    </message>
    <message>
        <source>Ex: 0.25</source>
        <translation>E.g. 0.25</translation>
    </message>
    <message>
        <source>Valeur du tick :</source>
        <translation>Tick value:</translation>
    </message>
    <message>
        <source>Ex: 12.5</source>
        <translation>E.g. 12.5</translation>
    </message>
    <message>
        <source>Moyennage à la Baisse</source>
        <translation>Averaging Down</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>Type d&apos;opération :</source>
        <translation>Trade type:</translation>
    </message>
    <message>
        <source>Calculer</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Veuillez saisir des valeurs numériques valides.</source>
        <translation>Please enter valid numeric values.</translation>
    </message>
    <message>
        <source>Erreur : (Prix d&apos;achat + frais) doit être &lt; Prix moyen cible &lt; Prix moyen actuel.</source>
        <translation>Error: (Buy price + fees) must be &lt; Target average price &lt; Current average price.</translation>
    </message>
    <message>
        <source>Erreur : (Prix de vente - frais) doit être &gt; Prix moyen cible &gt; Prix moyen actuel.</source>
        <translation>Error: (Sell price - fees) must be &gt; Target average price &gt; Current average price.</translation>
    </message>
    <message>
        <source>Quantité additionnelle (calculée) : {additional_qty_float:.2f} contrats.

Option 1 (arrondi inférieur) :
  - Quantité additionnelle : {add_qty_floor} contrats
  - Nouveau prix moyen : {new_avg_floor:.2f}
  - Marge vs cible : {margin_floor_pts:.2f} pts ({margin_floor_ticks:.2f} ticks)
  - PnL si le marché atteint {T:.2f} :
      {pnl_floor_points:.2f} pts | {pnl_floor_ticks:.2f} ticks | {pnl_floor_currency:.2f} $

Option 2 (arrondi supérieur) :
  - Quantité additionnelle : {add_qty_ceil} contrats
  - Nouveau prix moyen : {new_avg_ceil:.2f}
  - Marge vs cible : {margin_ceil_pts:.2f} pts ({margin_ceil_ticks:.2f} ticks)
  - PnL si le marché atteint {T:.2f} :
      {pnl_ceil_points:.2f} pts | {pnl_ceil_ticks:.2f} ticks | {pnl_ceil_currency:.2f} $</source>
        <translation>Additional quantity (calculated): {additional_qty_float:.2f} contracts.

Option 1 (rounded down):
  - Additional quantity: {add_qty_floor} contracts
  - New average price: {new_avg_floor:.2f}
  - Margin vs target: {margin_floor_pts:.2f} pts ({margin_floor_ticks:.2f} ticks)
  - PnL if the market reaches {T:.2f}:
      {pnl_floor_points:.2f} pts | {pnl_floor_ticks:.2f} ticks | {pnl_floor_currency:.2f} $

Option 2 (rounded up):
  - Additional quantity: {add_qty_ceil} contracts
  - New average price: {new_avg_ceil:.2f}
  - Margin vs target: {margin_ceil_pts:.2f} pts ({margin_ceil_ticks:.2f} ticks)
  - PnL if the market reaches {T:.2f}:
      {pnl_ceil_points:.2f} pts | {pnl_ceil_ticks:.2f} ticks | {pnl_ceil_currency:.2f} $</translation>
    </message>
</context>
<context>
    <name>CapitalModel</name>
    <message>
        <source>Jour</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>Capital</translation>
    </message>
    <message>
        <source>PnL du jour</source>
        <translation>Day&apos;s PnL</translation>
    </message>
    <message>
        <source>Objectif</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Écart</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Prévision</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>Réel</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Prévision VS Réel</source>
        <translation>Forecast vs Actual</translation>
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
        <translation>Customise Theme</translation>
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
        <source>Customize Suggestions</source>
        <translation>Customise Suggestions</translation>
    </message>
    <message>
        <source>Remark Suggestions (one per line):</source>
        <translation>Remark Suggestions (one per line):</translation>
    </message>
    <message>
        <source>Emotion States (one per line):</source>
        <translation>Emotion States (one per line):</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer les suggestions : {error}</source>
        <translation>Could not save the suggestions: {error}</translation>
    </message>
    <message>
        <source>Achat d&apos;un support</source>
        <translation>Buy at support</translation>
    </message>
    <message>
        <source>Vente sur résistance</source>
        <translation>Sell at resistance</translation>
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
        <translation>Bored</translation>
    </message>
</context>
<context>
    <name>GUI</name>
    <message>
        <source>Analyse Comportementale - Quorvane</source>
        <translation>Behavioural Analysis - Quorvane</translation>
    </message>
    <message>
        <source>📋 Analyse comportementale par trade</source>
        <translation>📋 Behavioural analysis per trade</translation>
    </message>
    <message>
        <source>📊 Résumé comportemental journalier</source>
        <translation>📊 Daily behavioural summary</translation>
    </message>
    <message>
        <source>📊 Résumé hebdomadaire</source>
        <translation>📊 Weekly summary</translation>
    </message>
    <message>
        <source>📊 Résumé mensuel</source>
        <translation>📊 Monthly summary</translation>
    </message>
    <message>
        <source>📊 Résumé annuel</source>
        <translation>📊 Yearly summary</translation>
    </message>
    <message>
        <source>Trades</source>
        <translation>Trades</translation>
    </message>
    <message>
        <source>Journées</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Semaines</source>
        <translation>Weeks</translation>
    </message>
    <message>
        <source>Mois</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>Année</source>
        <translation>Years</translation>
    </message>
    <message>
        <source>Compte</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source># Trades</source>
        <translation># Trades</translation>
    </message>
    <message>
        <source>Disc. Globale</source>
        <translation>Overall Disc.</translation>
    </message>
    <message>
        <source>Impulsivité</source>
        <translation>Impulsiveness</translation>
    </message>
    <message>
        <source>Revenge</source>
        <translation>Revenge</translation>
    </message>
    <message>
        <source>Exposition</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Obs. Setup</source>
        <translation>Setup Obs.</translation>
    </message>
    <message>
        <source>Fatigue</source>
        <translation>Fatigue</translation>
    </message>
    <message>
        <source>Synthèse</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Texte d&apos;analyse</source>
        <translation>Analysis text</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>GraphWindow</name>
    <message>
        <source>Graphique des performances</source>
        <translation>Performance chart</translation>
    </message>
    <message>
        <source>Objectif du Jour</source>
        <translation>Day&apos;s Target</translation>
    </message>
    <message>
        <source>PnL du jour</source>
        <translation>Day&apos;s PnL</translation>
    </message>
    <message>
        <source>Prévision</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>Réel</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Jours de trading</source>
        <translation>Trading days</translation>
    </message>
    <message>
        <source>Capital / Objectifs / Prévisions (USD $)</source>
        <translation>Capital / Targets / Forecasts (USD $)</translation>
    </message>
    <message>
        <source>Évolution du Capital et Objectifs</source>
        <translation>Evolution of Capital and Targets</translation>
    </message>
</context>
<context>
    <name>LoaderThread</name>
    <message>
        <source>Chargement des paramètres</source>
        <translation>Loading settings</translation>
    </message>
    <message>
        <source>Connexion aux ressources</source>
        <translation>Connecting to resources</translation>
    </message>
    <message>
        <source>Initialisation des modules</source>
        <translation>Initialising modules</translation>
    </message>
    <message>
        <source>Finalisation</source>
        <translation>Finalising</translation>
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
        <translation>Choose Database</translation>
    </message>
    <message>
        <source>Charger les données</source>
        <translation>Load Data</translation>
    </message>
    <message>
        <source>Changer de langue</source>
        <translation>Change Language</translation>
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
        <translation>Delete an Account</translation>
    </message>
    <message>
        <source>Intervalle de rafraîchissement</source>
        <translation>Refresh Interval</translation>
    </message>
    <message>
        <source>Démarrage du Client DTC</source>
        <translation>Start DTC Client</translation>
    </message>
    <message>
        <source>Arrêt du Client DTC</source>
        <translation>Stop DTC Client</translation>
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
        <translation>Customise Theme...</translation>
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
        <translation>Stopping the DTC service</translation>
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
        <translation>No trade with the ID {id}.</translation>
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
        <translation>Export CSV</translation>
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
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Aucun compte sélectionné.</source>
        <translation>No account selected.</translation>
    </message>
    <message>
        <source>Image du compte copiée dans le presse-papier en haute résolution !</source>
        <translation>High-resolution picture of the account copied to the clipboard!</translation>
    </message>
    <message>
        <source>Ajouter un Trade</source>
        <translation>Add a Trade</translation>
    </message>
    <message>
        <source>Le champ &apos;Compte&apos; est obligatoire.</source>
        <translation>The &apos;Account&apos; field is required.</translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;ajout du trade : {error}</source>
        <translation>Error while adding the trade: {error}</translation>
    </message>
    <message>
        <source>Moyennage à la Baisse</source>
        <translation>Averaging Down</translation>
    </message>
    <message>
        <source>Gestion du Risque</source>
        <translation>Risk Management</translation>
    </message>
    <message>
        <source>Simulation et Suivi de Capital</source>
        <translation>Capital Simulation and Tracking</translation>
    </message>
    <message>
        <source>Ouvrir le module de simulation et suivi de capital</source>
        <translation>Open the capital simulation and tracking module</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le suivi de capital : {error}</source>
        <translation>Cannot open the capital tracker: {error}</translation>
    </message>
    <message>
        <source>Suivi de Capital</source>
        <translation>Capital Tracker</translation>
    </message>
    <message>
        <source>Ajouter compte</source>
        <translation>Add account</translation>
    </message>
    <message>
        <source>Renommer compte</source>
        <translation>Rename account</translation>
    </message>
    <message>
        <source>Supprimer compte</source>
        <translation>Delete account</translation>
    </message>
    <message>
        <source>Progression du capital Total</source>
        <translation>Total capital progress</translation>
    </message>
    <message>
        <source>Prévisionnel à %1 jours</source>
        <translation>%1-day forecast</translation>
    </message>
    <message>
        <source>Capital initial :</source>
        <translation>Initial capital:</translation>
    </message>
    <message>
        <source>Taux (%) :</source>
        <translation>Rate (%):</translation>
    </message>
    <message>
        <source>Jours :</source>
        <translation>Days:</translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Graphique performances</source>
        <translation>Performance chart</translation>
    </message>
    <message>
        <source>Prévisionnel à {jours} jours</source>
        <translation>{jours}-day forecast</translation>
    </message>
    <message>
        <source>Nom du compte :</source>
        <translation>Account name:</translation>
    </message>
    <message>
        <source>Ce compte existe déjà.</source>
        <translation>This account already exists.</translation>
    </message>
    <message>
        <source>Nouveau nom du compte :</source>
        <translation>New account name:</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer le compte « {acc} » ?</source>
        <translation>Do you really want to delete the account &quot;{acc}&quot;?</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer {file} : {error}</source>
        <translation>Cannot save {file}: {error}</translation>
    </message>
    <message>
        <source>Analyse Comportementale</source>
        <translation>Behavioural Analysis</translation>
    </message>
    <message>
        <source>Aucun compte ou DB sélectionné.</source>
        <translation>No account or database selected.</translation>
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
        <translation>Filter Trades by Date</translation>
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
    <message>
        <source>Rapport</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Exporter PDF (Rapide)</source>
        <translation>Export PDF (Quick)</translation>
    </message>
    <message>
        <source>Trades Analyse</source>
        <translation>Trade Analysis</translation>
    </message>
    <message>
        <source>Documentation Statistiques Avancées</source>
        <translation>Advanced Statistics Documentation</translation>
    </message>
    <message>
        <source>Exporter en PDF</source>
        <translation>Export as PDF</translation>
    </message>
    <message>
        <source>Fichiers PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Exporter en HTML</source>
        <translation>Export as HTML</translation>
    </message>
    <message>
        <source>Fichiers HTML (*.html)</source>
        <translation>HTML files (*.html)</translation>
    </message>
    <message>
        <source>Erreur lors de la génération du rapport : {error}</source>
        <translation>Error while generating the report: {error}</translation>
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
        <translation>Account Evolution</translation>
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
        <translation>Trade Details</translation>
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
    <name>ReportChoiceDialog</name>
    <message>
        <source>Choix du rapport</source>
        <translation>Report choice</translation>
    </message>
    <message>
        <source>Sélectionnez le type de rapport :</source>
        <translation>Select the type of report:</translation>
    </message>
    <message>
        <source>Résumé (PDF)</source>
        <translation>Summary (PDF)</translation>
    </message>
    <message>
        <source>Complet (HTML)</source>
        <translation>Complete (HTML)</translation>
    </message>
</context>
<context>
    <name>RiskManagementDialog</name>
    <message>
        <source>Balance du compte :</source>
        <translation>Account balance:</translation>
    </message>
    <message>
        <source>Ex: 10000</source>
        <translation>E.g. 10000</translation>
    </message>
    <message>
        <source>Pourcentage de risque (%) :</source>
        <translation>Risk percentage (%):</translation>
    </message>
    <message>
        <source>Ex: 1 (pour 1%)</source>
        <translation>E.g. 1 (for 1%)</translation>
    </message>
    <message>
        <source>Prix d&apos;entrée :</source>
        <translation>Entry price:</translation>
    </message>
    <message>
        <source>Ex: 100.00</source>
        <translation>E.g. 100.00</translation>
    </message>
    <message>
        <source>Stop Loss :</source>
        <translation>Stop Loss:</translation>
    </message>
    <message>
        <source>Ex: 95.00</source>
        <translation>E.g. 95.00</translation>
    </message>
    <message>
        <source>Pas du tick :</source>
        <translation>Tick size:</translation>
    </message>
    <message>
        <source>Ex: 0.25</source>
        <translation>E.g. 0.25</translation>
    </message>
    <message>
        <source>Valeur du tick :</source>
        <translation>Tick value:</translation>
    </message>
    <message>
        <source>Ex: 12.5</source>
        <translation>E.g. 12.5</translation>
    </message>
    <message>
        <source>Frais (par contrat) :</source>
        <translation>Fees (per contract):</translation>
    </message>
    <message>
        <source>Ex: 1.54 (frais/contrat)</source>
        <translation>E.g. 1.54 (fees/contract)</translation>
    </message>
    <message>
        <source>Prix cible (facultatif) :</source>
        <translation>Target price (optional):</translation>
    </message>
    <message>
        <source>Ex: 110.00</source>
        <translation>E.g. 110.00</translation>
    </message>
    <message>
        <source>Gestion du Risque</source>
        <translation>Risk Management</translation>
    </message>
    <message>
        <source>Calculer</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Veuillez saisir des valeurs numériques valides.</source>
        <translation>Please enter valid numeric values.</translation>
    </message>
    <message>
        <source>Le risque par contrat ne peut pas être zéro.</source>
        <translation>The risk per contract cannot be zero.</translation>
    </message>
    <message>
        <source>Taille de position calculée : {pos_size:.2f} contrats.
</source>
        <translation>Calculated position size: {pos_size:.2f} contracts.
</translation>
    </message>
    <message>
        <source>→ Arrondi inférieur : {pos_size_floor} contrats (risque utilisé : {risk_used_floor:.2f}).
</source>
        <translation>→ Rounded down: {pos_size_floor} contracts (risk used: {risk_used_floor:.2f}).
</translation>
    </message>
    <message>
        <source>→ Arrondi supérieur : {pos_size_ceil} contrats (risque utilisé : {risk_used_ceil:.2f}).
</source>
        <translation>→ Rounded up: {pos_size_ceil} contracts (risk used: {risk_used_ceil:.2f}).
</translation>
    </message>
    <message>
        <source>Risque en ticks : {risk_in_ticks:.2f} ticks.</source>
        <translation>Risk in ticks: {risk_in_ticks:.2f} ticks.</translation>
    </message>
    <message>
        <source>Prix cible invalide.</source>
        <translation>Invalid target price.</translation>
    </message>
    <message>
        <source>
Ratio Risque/Rendement : {rr:.2f}</source>
        <translation>
Risk/Reward ratio: {rr:.2f}</translation>
    </message>
</context>
<context>
    <name>TradeEvaluationDialog</name>
    <message>
        <source>Achat d&apos;un support</source>
        <translation>Buy at support</translation>
    </message>
    <message>
        <source>Vente sur résistance</source>
        <translation>Sell at resistance</translation>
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
        <translation>Bored</translation>
    </message>
    <message>
        <source>Évaluation du Trade</source>
        <translation>Trade Evaluation</translation>
    </message>
    <message>
        <source>Parcourir</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Personnaliser les suggestions</source>
        <translation>Customise Suggestions</translation>
    </message>
    <message>
        <source>Remarques/Émotions :</source>
        <translation>Remarks/Emotions:</translation>
    </message>
    <message>
        <source>Suggestion de remarque :</source>
        <translation>Remark suggestion:</translation>
    </message>
    <message>
        <source>Évaluation (0-5) :</source>
        <translation>Evaluation (0-5):</translation>
    </message>
    <message>
        <source>État émotionnel :</source>
        <translation>Emotional state:</translation>
    </message>
    <message>
        <source>Capture d&apos;écran :</source>
        <translation>Screenshot:</translation>
    </message>
    <message>
        <source>Sélectionnez une remarque...</source>
        <translation>Select a remark...</translation>
    </message>
    <message>
        <source>Sélectionnez un état émotionnel</source>
        <translation>Select an emotional state</translation>
    </message>
    <message>
        <source>Sélectionner une capture d&apos;écran</source>
        <translation>Select a screenshot</translation>
    </message>
    <message>
        <source>Fichiers image (*.png *.jpg *.bmp)</source>
        <translation>Image files (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>advanced_stats_help</name>
    <message>
        <source>Somme cumulée de tous les profits et pertes réalisés sur la période.</source>
        <translation>Cumulative sum of all profits and losses realised over the period.</translation>
    </message>
    <message>
        <source>Un Total Profit positif signifie un gain net, mis en perspective avec le capital initial.</source>
        <translation>A positive Total Profit means a net gain, to be put in perspective with the initial capital.</translation>
    </message>
    <message>
        <source>Nombre total de transactions exécutées (gagnantes et perdantes).</source>
        <translation>Total number of trades executed (winning and losing).</translation>
    </message>
    <message>
        <source>Répartition entre trades gagnants et perdants.</source>
        <translation>Split between winning and losing trades.</translation>
    </message>
    <message>
        <source>Pourcentage de trades gagnants sur le total.</source>
        <translation>Percentage of winning trades out of the total.</translation>
    </message>
    <message>
        <source>Profit moyen par transaction (Total Profit / Total Trades).</source>
        <translation>Average profit per trade (Total Profit / Total Trades).</translation>
    </message>
    <message>
        <source>Moyennes respectives des trades gagnants et perdants.</source>
        <translation>Respective averages of the winning and losing trades.</translation>
    </message>
    <message>
        <source>Ratio entre le total des gains et des pertes absolues.</source>
        <translation>Ratio between the total gains and the absolute total losses.</translation>
    </message>
    <message>
        <source>Total Profit divisé par le Maximum Drawdown.</source>
        <translation>Total Profit divided by the Maximum Drawdown.</translation>
    </message>
    <message>
        <source>Valeur moyenne attendue par trade en fonction du taux de réussite et des gains/pertes moyens.</source>
        <translation>Average value expected per trade from the win rate and the average gains and losses.</translation>
    </message>
    <message>
        <source>Écart-type mesurant la dispersion des profits par trade.</source>
        <translation>Standard deviation measuring the spread of the profits per trade.</translation>
    </message>
    <message>
        <source>La baisse maximale enregistrée dans la courbe d&apos;équité (du pic au creux).</source>
        <translation>The largest fall recorded in the equity curve (from peak to trough).</translation>
    </message>
    <message>
        <source>Le nombre maximum de trades consécutifs gagnants ou perdants.</source>
        <translation>The largest number of consecutive winning or losing trades.</translation>
    </message>
    <message>
        <source>Mesure la rémunération du risque, calculée ici par (Average Profit / Volatilité).</source>
        <translation>Measures the reward for the risk taken, computed here as (Average Profit / Volatility).</translation>
    </message>
    <message>
        <source>Le taux sans risque n&apos;est pas pris en compte dans ce calcul simplifié.</source>
        <translation>The risk-free rate is not taken into account in this simplified computation.</translation>
    </message>
    <message>
        <source>Mesure similaire au Sharpe Ratio mais qui ne prend en compte que la volatilité négative.</source>
        <translation>A measure like the Sharpe Ratio that only takes the downside volatility into account.</translation>
    </message>
    <message>
        <source>Taux de croissance annuel composé, calculé par :</source>
        <translation>Compound annual growth rate, computed as:</translation>
    </message>
    <message>
        <source>CAGR = [ (Final Balance / Base Capital)^(1/Années) - 1 ] × 100</source>
        <translation>CAGR = [ (Final Balance / Base Capital)^(1/Years) - 1 ] × 100</translation>
    </message>
    <message>
        <source>Un CAGR très élevé peut résulter d&apos;une performance concentrée sur une période très courte ou d&apos;un capital initial relativement faible.</source>
        <translation>A very high CAGR can come from a performance concentrated over a very short period or from a relatively small initial capital.</translation>
    </message>
    <message>
        <source>Documentation : Statistiques Avancées</source>
        <translation>Documentation: Advanced Statistics</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Définition</source>
        <translation>Definition</translation>
    </message>
    <message>
        <source>Interprétation</source>
        <translation>Interpretation</translation>
    </message>
    <message>
        <source>Formule</source>
        <translation>Formula</translation>
    </message>
    <message>
        <source>Remarque</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Conclusion Générale</source>
        <translation>General Conclusion</translation>
    </message>
    <message>
        <source>Ces indicateurs révèlent que la stratégie est globalement rentable, mais qu&apos;elle présente aussi des risques notables comme une forte volatilité et un important drawdown, lesquels méritent une surveillance continue.</source>
        <translation>These indicators show that the strategy is profitable overall, but that it also carries notable risks such as high volatility and a large drawdown, which deserve constant watching.</translation>
    </message>
    <message>
        <source>Aide - Statistiques Avancées</source>
        <translation>Help - Advanced Statistics</translation>
    </message>
</context>
<context>
    <name>analyse</name>
    <message>
        <source>Profit/Loss moyen</source>
        <translation>Average Profit/Loss</translation>
    </message>
    <message>
        <source>Volatilité du profit/loss</source>
        <translation>Profit/loss volatility</translation>
    </message>
    <message>
        <source>Durée moyenne (sec)</source>
        <translation>Average duration (sec)</translation>
    </message>
    <message>
        <source>Profit moyen pour BUY</source>
        <translation>Average profit for BUY</translation>
    </message>
    <message>
        <source>Nombre de trades BUY</source>
        <translation>Number of BUY trades</translation>
    </message>
    <message>
        <source>Profit moyen pour SELL</source>
        <translation>Average profit for SELL</translation>
    </message>
    <message>
        <source>Nombre de trades SELL</source>
        <translation>Number of SELL trades</translation>
    </message>
    <message>
        <source>Différence moyenne (rapporté - théorique)</source>
        <translation>Average difference (reported - theoretical)</translation>
    </message>
    <message>
        <source>Nombre de trades BUY : {count}</source>
        <translation>Number of BUY trades: {count}</translation>
    </message>
    <message>
        <source>Nombre de trades SELL : {count}</source>
        <translation>Number of SELL trades: {count}</translation>
    </message>
    <message>
        <source>Performance globale par transaction</source>
        <translation>Overall performance per trade</translation>
    </message>
    <message>
        <source>Performance positive. Continuer à renforcer les stratégies gagnantes.</source>
        <translation>Positive performance. Keep strengthening the winning strategies.</translation>
    </message>
    <message>
        <source>Revoyez la stratégie globale.</source>
        <translation>Review the overall strategy.</translation>
    </message>
    <message>
        <source>Écart-type des résultats par transaction</source>
        <translation>Standard deviation of the results per trade</translation>
    </message>
    <message>
        <source>La volatilité élevée suggère une prise de risque importante.</source>
        <translation>High volatility suggests significant risk-taking.</translation>
    </message>
    <message>
        <source>Temps moyen de détention</source>
        <translation>Average holding time</translation>
    </message>
    <message>
        <source>Le trading rapide pourrait bénéficier d&apos;une optimisation du timing.</source>
        <translation>Fast trading could benefit from better timing.</translation>
    </message>
    <message>
        <source>Stratégie BUY efficace. Continuer à surveiller la dispersion des résultats.</source>
        <translation>Effective BUY strategy. Keep watching the spread of the results.</translation>
    </message>
    <message>
        <source>Revoir l&apos;approche BUY.</source>
        <translation>Review the BUY approach.</translation>
    </message>
    <message>
        <source>Stratégie SELL efficace. Vérifier la cohérence du volume.</source>
        <translation>Effective SELL strategy. Check that the volume is consistent.</translation>
    </message>
    <message>
        <source>Revoir l&apos;approche SELL.</source>
        <translation>Review the SELL approach.</translation>
    </message>
    <message>
        <source>Différence moyenne (rapporté - théorique)*</source>
        <translation>Average difference (reported - theoretical)*</translation>
    </message>
    <message>
        <source>Écart entre le profit déclaré et théorique.</source>
        <translation>Gap between the reported and the theoretical profit.</translation>
    </message>
    <message>
        <source>Des écarts notables détectés : vérifiez le calcul du profit et l&apos;enregistrement.</source>
        <translation>Notable gaps found: check how the profit is computed and recorded.</translation>
    </message>
    <message>
        <source>Données cohérentes.</source>
        <translation>Consistent data.</translation>
    </message>
    <message>
        <source>La « Différence moyenne (rapporté - théorique) » représente l&apos;écart moyen par trade entre le profit net déclaré par le broker et le profit théorique calculé à partir des prix d&apos;entrée et de sortie, en tenant compte du pas de tick et de sa valeur. Un écart existe en raison d&apos;arrondis, de différences dans le traitement des trades partiellement fermés ou d&apos;autres ajustements internes réalisés par le broker. Ce résultat ne signifie pas que le broker vous « vole » de l&apos;argent, mais qu&apos;il existe des divergences normales dans la méthode de calcul du profit lorsque l&apos;on compare une valeur déclarée et un calcul théorique simplifié.</source>
        <translation>The &quot;Average difference (reported - theoretical)&quot; is the average gap per trade between the net profit reported by the broker and the theoretical profit computed from the entry and exit prices, taking the tick size and its value into account. A gap exists because of rounding, of differences in the handling of partly closed trades or of other internal adjustments made by the broker. This result does not mean that the broker &quot;steals&quot; money from you, only that there are normal differences in how the profit is computed when a reported value is compared with a simplified theoretical computation.</translation>
    </message>
    <message>
        <source>Synthèse et Recommandations</source>
        <translation>Summary and Recommendations</translation>
    </message>
    <message>
        <source>Indicateur</source>
        <translation>Indicator</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Observation</source>
        <translation>Observation</translation>
    </message>
    <message>
        <source>Recommandation</source>
        <translation>Recommendation</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Erreur lors de la récupération des transactions : {error}</source>
        <translation>Error while reading the trades: {error}</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Aucune transaction trouvée pour le compte {account}.</source>
        <translation>No trade found for the account {account}.</translation>
    </message>
    <message>
        <source>Rapport d&apos;analyse du Quorvane</source>
        <translation>Quorvane Analysis Report</translation>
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
    <message>
        <source>Total Filled Quantity</source>
        <translation>Total Filled Quantity</translation>
    </message>
</context>
<context>
    <name>report_generator</name>
    <message>
        <source>Tous</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Impossible de récupérer les informations du compte.</source>
        <translation>Could not read the account information.</translation>
    </message>
    <message>
        <source>Rapport de Trading - Compte {account}</source>
        <translation>Trading Report - Account {account}</translation>
    </message>
    <message>
        <source>Date de génération : {date}</source>
        <translation>Generated on: {date}</translation>
    </message>
    <message>
        <source>Capital de base : {capital:.2f}</source>
        <translation>Base capital: {capital:.2f}</translation>
    </message>
    <message>
        <source>Balance actuelle : {balance:.2f}</source>
        <translation>Current balance: {balance:.2f}</translation>
    </message>
    <message>
        <source>Statistiques Avancées :</source>
        <translation>Advanced Statistics:</translation>
    </message>
    <message>
        <source>Évolution du compte</source>
        <translation>Account Evolution</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>Capital</translation>
    </message>
    <message>
        <source>Génération PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>Le rapport PDF a été généré et enregistré ici :
{path}</source>
        <translation>The PDF report was written here:
{path}</translation>
    </message>
    <message>
        <source>Erreur lors de la copie de la bannière :</source>
        <translation>Error while copying the banner:</translation>
    </message>
    <message>
        <source>Rapport Complet - Compte {account}</source>
        <translation>Complete Report - Account {account}</translation>
    </message>
    <message>
        <source>Banner</source>
        <translation>Banner</translation>
    </message>
    <message>
        <source>Informations Générales</source>
        <translation>General Information</translation>
    </message>
    <message>
        <source>Statistiques Avancées</source>
        <translation>Advanced Statistics</translation>
    </message>
    <message>
        <source>Indicateur</source>
        <translation>Indicator</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Graphiques</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Répartition du Capital</source>
        <translation>Capital Breakdown</translation>
    </message>
    <message>
        <source>Répartition des Trades</source>
        <translation>Trade Breakdown</translation>
    </message>
    <message>
        <source>Aucune donnée d&apos;évolution.</source>
        <translation>No evolution data.</translation>
    </message>
    <message>
        <source>Liste des Trades</source>
        <translation>Trade List</translation>
    </message>
    <message>
        <source>Génération HTML</source>
        <translation>HTML report</translation>
    </message>
    <message>
        <source>Le rapport HTML complet a été généré dans le dossier :
{dir}</source>
        <translation>The complete HTML report was written to the folder:
{dir}</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;enregistrement du rapport HTML : {err}</source>
        <translation>Error while saving the HTML report: {err}</translation>
    </message>
    <message>
        <source>Total Profit :</source>
        <translation>Total Profit:</translation>
    </message>
    <message>
        <source>Total Trades :</source>
        <translation>Total Trades:</translation>
    </message>
    <message>
        <source>Winning Trades :</source>
        <translation>Winning Trades:</translation>
    </message>
    <message>
        <source>Losing Trades :</source>
        <translation>Losing Trades:</translation>
    </message>
    <message>
        <source>Win Rate (%) :</source>
        <translation>Win Rate (%):</translation>
    </message>
    <message>
        <source>Average Profit :</source>
        <translation>Average Profit:</translation>
    </message>
    <message>
        <source>Average Winning Profit :</source>
        <translation>Average Winning Profit:</translation>
    </message>
    <message>
        <source>Average Losing Profit :</source>
        <translation>Average Losing Profit:</translation>
    </message>
    <message>
        <source>Gain/Loss Ratio :</source>
        <translation>Gain/Loss Ratio:</translation>
    </message>
    <message>
        <source>Profit Factor :</source>
        <translation>Profit Factor:</translation>
    </message>
    <message>
        <source>Recovery Factor :</source>
        <translation>Recovery Factor:</translation>
    </message>
    <message>
        <source>Expectancy :</source>
        <translation>Expectancy:</translation>
    </message>
    <message>
        <source>Volatility (Std Dev) :</source>
        <translation>Volatility (Std Dev):</translation>
    </message>
    <message>
        <source>Maximum Drawdown :</source>
        <translation>Maximum Drawdown:</translation>
    </message>
    <message>
        <source>Max Winning Streak :</source>
        <translation>Max Winning Streak:</translation>
    </message>
    <message>
        <source>Max Losing Streak :</source>
        <translation>Max Losing Streak:</translation>
    </message>
    <message>
        <source>Sharpe Ratio :</source>
        <translation>Sharpe Ratio:</translation>
    </message>
    <message>
        <source>Sortino Ratio :</source>
        <translation>Sortino Ratio:</translation>
    </message>
    <message>
        <source>CAGR :</source>
        <translation>CAGR:</translation>
    </message>
    <message>
        <source>Open Date</source>
        <translation>Open Date</translation>
    </message>
    <message>
        <source>Close Date</source>
        <translation>Close Date</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Entry Price</source>
        <translation>Entry Price</translation>
    </message>
    <message>
        <source>Exit Price</source>
        <translation>Exit Price</translation>
    </message>
    <message>
        <source>Profit/Loss</source>
        <translation>Profit/Loss</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Fees</source>
        <translation>Fees</translation>
    </message>
    <message>
        <source>TradeType</source>
        <translation>Trade Type</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Evaluation</translation>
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
        <translation>Drop-down list (hover)</translation>
    </message>
    <message>
        <source>Fond QMenu</source>
        <translation>Menu background</translation>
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
        <translation>Table header</translation>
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
<context>
    <name>trade_annotation</name>
    <message>
        <source>Rien n&apos;a été enregistré : la base de données est occupée par une autre écriture ({error}). Réessayez dans un instant.</source>
        <translation>Nothing was saved: the database is busy with another write ({error}). Try again in a moment.</translation>
    </message>
    <message>
        <source>Rien n&apos;a été enregistré : {error}</source>
        <translation>Nothing was saved: {error}</translation>
    </message>
    <message>
        <source>Rien n&apos;a été enregistré : ce trade n&apos;est plus dans la base de données (la synchronisation l&apos;a retiré ou il a été supprimé).</source>
        <translation>Nothing was saved: this trade is no longer in the database (the synchronisation removed it or it was deleted).</translation>
    </message>
</context>
</TS>
