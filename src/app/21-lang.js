// The bilingual text table. `_lang_switcher(key, a, b, c, d, e)` gives a key's English or
// French text with up to five values placed into `${a}` ... `${e}`. The language is the web
// view's, read again at every call: a tag beginning with "fr" gives French, anything else
// English. Texts may hold markup; the values are written into them as they are.

function _lang_code() {
  var tag = String((navigator && navigator.language) || '');
  return tag.slice(0, 2) === 'fr' ? 'fr' : 'en';
}

// Every text, built with the values in place (an absent value reads as the word null).
// eslint-disable-next-line no-unused-vars -- the switcher places up to five values; no text takes a fifth yet
function _lang_table(a, b, c, d, e) {
  return {
    student_greeting: { en: `${a} ${b}!`, fr: `${a} ${b}!` },
    morning_greet: { en: 'Good morning', fr: 'Bonjour' },
    afternoon_greet: { en: 'Good afternoon', fr: 'Bon après-midi' },
    evening_greet: { en: 'Good evening', fr: 'Bonsoir' },
    switch_user: { en: 'Zelu Zozarez Users', fr: 'Les utilisateurs Zelu Zozarez' },
    switch_user_msg: {
      en: 'You are about to switch users, we will make this fast and easy for you.',
      fr: "Vous etes su point de changer d'utilisateur, nous ferons en sorte que cela soit rapide et facile pour vous.",
    },
    structural_submit_success: {
      en: 'Your answers have been submitted successfully!',
      fr: 'Vos réponses ont bien été envoyées !',
    },
    exit_app: { en: 'Leave Zelu Zozarez', fr: 'Quitter Zelu Zozarez' },
    exit_app_msg: {
      en: 'Are you sure you want to leave Zelu Zozarez?',
      fr: 'Voulez-vous vraiment quitter Zelu Zozarez ?',
    },
    structural_submit_msg: {
      en: 'Are you sure you want to submit your answers?',
      fr: 'Voulez-vous vraiment envoyer vos réponses ?',
    },
    student_subscription_alert: {
      en: `You will be tutored by <strong><em>Tr. ${a}</em></strong>. <br>You will not be able to change tutors till the end of the school year.<br>If you will prefer another tutor, please kindly ask them to contact us.`,
      fr: `Vous serez encadré par <strong><em>Pr. ${a}</em></strong>. <br>Vous ne pourrez pas changer de tuteur avant la fin de l'année scolaire.<br>Si vous préférez un autre tuteur, demandez-lui de nous contacter.`,
    },
    teacher_subscription_processing_text: {
      en: `Please ${a}, exercise some patience while we subscribe you to <strong><em>Tr. ${b}</em></strong>. <br>This does not usually take long, it will depend on your internet connection.`,
      fr: `Veuillez ${a}, faire preuve d'un peu de patience pendant que nous vous inscrivons à  <strong><em>Pr. ${b}</em></strong>. <br>Cela ne prend généralement pas beaucoup de temps, mais cela dépend de votre connexion internet.`,
    },
    reset_processing_text: {
      en: 'Relax! Your account is getting a new breeze. <br>This does not usually take long, it will depend on your internet connection.',
      fr: 'Détendez-vous ! Votre compte se refait une beauté. <br>Cela ne prend généralement pas longtemps, mais cela dépend de votre connexion internet.',
    },
    student_subscription_exist: {
      en: 'You already have a tutor for this school year.',
      fr: 'Vous avez déjà un tuteur pour cette année scolaire.',
    },
    missed_answer: { en: 'You did not answer this question.', fr: "Vous n'avez pas répondu à cette question." },
    brain_teaser: { en: 'Brain Teaser', fr: 'Casse-tête' },
    start_brain_teaser: { en: 'Start Teaser', fr: 'Commencer le jeu' },
    loading_text: {
      en: 'Relax and get ready!<br>Zelu Tutor is building questions just for you<br><div class="text-color-green">because you are special!</div>',
      fr: 'Détends-toi et prépare-toi!<br>Zelu Tutor construit les questions juste pour vous<br><div class="text-color-green">Cars vous êtes spécial !</div>',
    },
    self_mock_mode_msg: { en: 'Personalised Mock', fr: 'Evaluation Personnalisée' },
    mock_mode_msg: { en: 'Mock Mode', fr: 'Mode Concours' },
    categories_msg: { en: 'Categories', fr: 'Catégories' },
    lessons_msg: { en: 'Topics & Lessons', fr: 'Chapitres et leçons' },
    success: {
      en: '<span style="color: var(--zelu-green)">CONGRATULATIONS!!!</span>',
      fr: '<span style="color: var(--zelu-green)">FELICITATIONS!!!</span>',
    },
    danger: {
      en: '<span style="color: var(--zelu-red)">SORRY!</span>',
      fr: '<span style="color: var(--zelu-red)">DESOLER!</span>',
    },
    wrong_answer: { en: 'Wrong Answer', fr: 'Mauvaise réponse' },
    correct_answer: { en: `Nice one! You scored ${a}`, fr: `Bien joué ! Vous avez obtenu ${a}` },
    corrected_script: { en: 'Corrected script', fr: 'Copie corrigée' },
    see_corrected_script: { en: 'See the corrected script', fr: 'Voir la copie corrigée' },
    mcq: { en: 'MCQ', fr: 'QCM' },
    note: { en: 'Note', fr: 'Cours' },
    structural: { en: 'Structural question', fr: 'Question-réponse' },
    essay: { en: 'Essay', fr: 'Rédaction' },
    contact_admin: {
      en: 'Go to Zelu Zozarez settings and contact admin!',
      fr: "Allez dans les paramètres de Zelu Zozarez et contactez l'administrateur",
    },
    home_careers: { en: 'CAREERS', fr: 'CARRIÈRES' },
    no_content: { en: 'No Content!', fr: 'Pas de contenu!' },
    no_stats: { en: 'No Statistics!', fr: 'Pas de statistiques !' },
    no_questions_msg: { en: 'There are no questions here yet.', fr: "Il n'y a pas encore de questions ici." },
    no_content_msg: {
      en: 'Your content did not load successfully! <br>Please go to settings and click on UPDATE INFORMATION  ',
      fr: "Vos contenus n'on pas pu chargé correctement! <br>Veuillez vous rendre dans les paramètres de Zelu Zozarez et cliquer sur MISE À JOUR DES INFORMATIONS.",
    },
    no_stats_msg: {
      en: 'You have no statistics yet, start by taking evaluations now',
      fr: "Vous n'avez pas encore de statistiques, commencez dès maintenant par faire des évaluations",
    },
    dictionary: { en: 'Dictionary', fr: 'Dictionnaire' },
    no_word: { en: 'No word found', fr: 'Aucun mot trouvé' },
    unloaded: { en: 'Unsuccessful Loading of data', fr: 'Échec du chargement des données' },
    retry: {
      en: 'Please check your internet connection then retry or contact admin',
      fr: "Veuillez vérifier votre connexion Internet puis réessayer ou contacter l'administrateur",
    },
    err_internet: { en: 'Internet connection error!', fr: 'Erreur de connexion' },
    err_update: { en: 'Update error', fr: 'Erreur de mise à jour' },
    offline: {
      en: 'You are offline! Sorry, this functionality requires you to be connected to the internet.',
      fr: 'Vous êtes hors ligne! Désolé, cette fonctionnalité nécessite une connexion à internet.',
    },
    online: { en: 'You are online!', fr: 'Vous êtes en ligne' },
    data_synced: { en: 'Your data has been synchronised!', fr: 'Vos données ont été synchronisées !' },
    data_taken: { en: 'You have already taken this exam before!', fr: 'Vous avez déjà passé cet examen !' },
    data_upated: { en: 'Your data has been updated!', fr: 'Vos données ont été mises à jour !' },
    first_upate: {
      en: 'Please connect to the internet to update your data for the first time.',
      fr: 'Veuillez vous connecter à internet pour la première mise à jour de vos données.',
    },
    home_news: { en: 'News', fr: 'Journal' },
    see_stats: { en: 'See My Stats', fr: 'Voir Mes Resultats' },
    pie_chart: { en: 'PIE CHART', fr: 'DIAGRAMME CIRCULAIRE' },
    polar_chart: { en: 'POLAR CHART', fr: 'DIAGRAMME POLAIRE' },
    bar_chart: { en: 'BAR CHART', fr: 'DIAGRAMME EN BARRES' },
    teacher: { en: 'Teacher', fr: 'Enseignant' },
    learning_tips: { en: 'LEARNING TIPS', fr: "CONSEILS D'APPRENTISSAGE" },
    learning_tip: { en: 'Tip', fr: 'conseil' },
    miscellaneous: { en: 'Miscellaneous', fr: 'Divers' },
    learning_tools: { en: 'Learning Tools', fr: "Outils d'apprentissage" },
    class_modules: { en: 'Class Modules', fr: 'Modules de la classe' },
    class_dictionary: { en: 'Class Dictionary', fr: 'Dictionaire De Classe' },
    career_orientation: { en: 'CAREER ORIENTATION', fr: 'ORIENTATION PROFESSIONNELLE' },
    career_options: { en: 'Career Options', fr: 'Choix de carrière' },
    // The later title of the career views replaces the first one.
    // eslint-disable-next-line no-dupe-keys
    career_orientation: { en: 'MY CAREER ORIENTATION', fr: 'MON ORIENTATION DE CARIERE' },
    top_scores: { en: 'CLASS TOP SCORES', fr: 'MEILLEURS SCORES DE LA CLASSE' },
    videos: { en: 'MY CLASS VIDEOS', fr: 'MES VIDEOS DE CLASSE' },
    structurals: { en: 'STRUCTURAL QUESTIONS', fr: 'MES QUESTIONS-REPONSES' },
    essays: { en: 'MY ESSAYS', fr: 'MES RÉDACTIONS' },
    notes: { en: 'MY NOTES', fr: 'MES COURS' },
    evaluations: { en: 'MY MCQ EVALUATIONS', fr: 'MES EVALUATIONS EN QCM' },
    shuffle_mcqs: { en: 'SHUFFLE MCQs', fr: 'BASCULER LES QCMs' },
    mark_now: { en: 'Mark Now', fr: 'Coriger Maintenant' },
    choose_topic: { en: 'CHOOSE A TOPIC', fr: 'CHOISISSEZ UN CHAPITRE' },
    evaluation_subject: { en: 'CHOOSE A SUBJECT', fr: 'CHOISISSEZ UNE MATIÈRE' },
    congratulations: { en: 'CONGRATULATIONS!', fr: 'FELICITATION!' },
    see_results: { en: 'SEE YOUR RESULTS', fr: 'VOIR VOS RESULTATS' },
    feedback_excellent: { en: 'Excellent!', fr: 'Excellent!' },
    feedback_excellent_msg: { en: 'You are a champion, keep-up.', fr: 'Vous êtes un champion, continuez ainssi' },
    feedback_great: { en: 'Great!', fr: 'Tres Bien!' },
    feedback_great_msg: { en: 'You can do better.', fr: 'Vous pouvez faire mieux.' },
    feedback_good: { en: 'Good!', fr: 'Bien!' },
    feedback_good_msg: {
      en: 'But you can do better if you revise more!',
      fr: 'Mais vous pouvez faire mieux si vous révisez davantage!',
    },
    feedback_not_good_enough: { en: 'Not Good Enough!', fr: 'Pas Assez Bien!' },
    feedback_not_good_msg: {
      en: 'Consider getting some help to improve.',
      fr: "Veuillez consulter nos conseils d'apprentissage pour améliorer",
    },
    feedback_not_good: { en: 'Not Good!', fr: 'Pas Bien!' },
    an_issue: { en: 'An issue? Report:', fr: 'Un souci? Signaler :' },
    slogan: { en: 'education without borders', fr: 'éducation sans frontiers' },
    settings_page: { en: 'SETTINGS', fr: 'PARAMETRES' },
    update_info: { en: 'RESET APP DATA', fr: 'MISE À JOUR' },
    add_class: { en: 'Add a class', fr: 'Ajouter une classe' },
    add_class_popup: { en: 'Choose the class to add', fr: 'Choisissez la classe à ajouter' },
    add_class_notice: {
      en: 'The new class will be ready the next time you open Zelu Zozarez.',
      fr: 'La nouvelle classe sera prête à la prochaine ouverture de Zelu Zozarez.',
    },
    current_user: { en: 'Current User', fr: 'Utilisateur actuel' },
    resources: { en: 'Management of Services', fr: 'Gestion des Services' },
    upcoming_features: { en: 'Upcoming Features', fr: 'Autres service en developpement' },
    user_details: { en: 'User details:', fr: "L'utilisateur" },
    user_name: { en: 'Name: ', fr: 'Nom : ' },
    user_gender: { en: 'Gender: ', fr: 'Genre : ' },
    user_class: { en: 'Class: ', fr: 'Classe : ' },
    user_school: { en: 'School: ', fr: 'École : ' },
    user_educational_system: { en: 'Educational System: ', fr: 'Système Éducatif : ' },
    focal_point: { en: 'Focal point: ', fr: 'Point focal : ' },
    partners_page: { en: 'Zelu Zozarez Partners', fr: 'Partenaires de Zelu Zozarez' },
    statistics_page: { en: 'STATISTICS', fr: 'STATISTIQUES' },
    results_page: { en: 'RESULTS', fr: 'RÉSULTATS' },
    orientation_verdict: {
      en: `You seem to be performing well in <b>${a}</b>.<br> In <b>${b}</b> consider taking courses in <b>${c}</b> at the <b>${d}</b>.`,
      fr: `Vous semblez avoir des bonnes notes en <b>${a}</b>.<br> Au <b>${b}</b> envisager de suivre des cours en <b>${c}</b> a/au <b>${d}</b>.`,
    },
    no_orientation_verdict: {
      en: `You seem to be performing well in <b>${a}</b>.<br> In <b>${b}</b> we haven't figured a career or an institution for you yet. Please just be patient we will get back to you.`,
      fr: `Vous semblez avoir des bonnes notes en <b>${a}</b>.<br> Au <b>${b}</b> nous n'avons pas encore trouver une institution pour vos competences. SVP rester en attente nous vous reviendrons.`,
    },
    cumulated_scores: { en: 'MY CUMULATIVE STATISTICS', fr: 'MES STATISTIQUES CUMULÉES' },
    marksheet: { en: 'MY MARKSHEET', fr: 'MON RELEVÉ DE NOTES' },
    stats_subject: { en: 'SUBJECT', fr: 'MATIÈRE' },
    stats_topic: { en: 'TOPIC', fr: 'CHAPITRE' },
    stats_percentage: { en: 'PERCENTAGE', fr: 'POURCENTAGE' },
    stats_time_taken: { en: 'TIME TAKEN', fr: 'DURÉE' },
    stats_date_time: { en: 'DATE | TIME', fr: 'DATE | HEURE' },
    home_faqs: { en: 'FAQs', fr: 'FAQs' },
    home_mcqs: { en: 'MCQs', fr: 'QCMs' },
    home_notes: { en: 'NOTES', fr: 'COURS' },
    home_structurals: { en: 'STRUCTURAL', fr: 'QUESTION-REPONSE' },
    home_essay: { en: 'ESSAYS', fr: 'RÉDACTIONS' },
    home_video: { en: 'VIDEOS', fr: 'VIDEOS' },
    home_dictionary: { en: 'DICTIONARY', fr: 'DICTIONAIRE' },
    home_partners: { en: 'PARTNERS', fr: 'PARTENAIRES' },
    home_games: { en: 'BRAIN TEASERS', fr: 'JEUX EDUCATIFS' },
    home_settings: { en: 'SETTINGS', fr: 'PARAMETRES' },
    home_top_scores: { en: 'TOP SCORES', fr: 'TOP SCORES' },
    home_statistics: { en: 'STATISTICS', fr: 'STATISTIQUES' },
    profession_name: { en: 'PROFESSION: ', fr: 'MÉTIER : ' },
    profession_subjects: { en: 'SUBJECTS: ', fr: 'MATIÈRES : ' },
    profession_description: { en: 'DESCRIPTION: ', fr: 'DESCRIPTION : ' },
    profession_institutions: { en: 'INSTITUTIONS: ', fr: 'ÉTABLISSEMENTS : ' },
    profession_other_programmes: { en: 'other programmes: ', fr: 'autres formations : ' },
    teacher_title: { en: 'Tr. ', fr: 'Ens. ' },
    subject_switch: {
      en: `Are you sure you want to add this subject <strong>${a}</strong>, <strong>${b}</strong> to your subject list?. `,
      fr: 'xxx ',
    },
    stats_intro_txt: { en: 'How you are doing', fr: 'Où vous en êtes' },
    stats_intro: {
      en: `Congratulations! You have done ${a} exercises so far. You seem to be good in ${b} and not very good in ${c}.
        <br> We can tell you more...`,
      fr: 'xxx ',
    },
    ans: { en: 'Ans', fr: 'Réponse' },
  };
}

function _lang_switcher(key, a = null, b = null, c = null, d = null, e = null) {
  var lang = _lang_code();
  var table = _lang_table(a, b, c, d, e);
  if (!Object.prototype.hasOwnProperty.call(table, key)) {
    console.warn('lang: no text for "' + key + '"');
    return undefined;
  }
  return table[key][lang];
}
