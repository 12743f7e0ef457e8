// The content snapshot in the store: loading it at start, looking up pictures of the active
// class record, and copying the active record back into the class list.

var _template_img = 'img/template.jpg';

// Loads the snapshot: every class record into `users`, in the snapshot's key order, and the
// record under "f5" into `userData`. The writes are not waited for: the store completes
// operations in issue order, so any later read sees them. The snapshot never changes while the
// program runs, so its records are stored as they are: copying tens of megabytes first would
// hold up the home view. The active record's entry in `users` is already its saved copy (what
// `backup_user_data` would store next), so start-up writes the large list once.
function create_all_users(students) {
  var active = students.f5;
  // Start-up saves no copy of a record without class content.
  var saving = active && active.assets_temp != null;
  var keys = saving ? ['career_pledge_' + active._key, 'uscore_status_' + active._key] : [];
  _store_put_built('users', keys, function (career, quiz) {
    return Object.keys(students).map(function (name) {
      var record = students[name];
      return saving && record && record._key === active._key ? _saved_copy(active, career, quiz) : record;
    });
  });
  _store_put('userData', active);
}

// The pictures of the active record by name (the first entry of a name wins), or null when the
// record has no `imgs` list. Views ask for one picture at a time and an active record may be
// several megabytes, so the table is built once per version of `userData` and kept until the
// store next writes `userData`.
var _img_table = { generation: -1, table: null };

function _active_img_table() {
  var generation = _store_generation('userData');
  if (_img_table.generation !== generation) {
    var entry = { generation: generation, table: null };
    entry.table = userData().then(function (record) {
      // A failed read (undefined) is not kept: the next lookup reads again.
      if (record === undefined) entry.generation = -1;
      if (!record || !Array.isArray(record.imgs)) return null;
      var pictures = new Map();
      record.imgs.forEach(function (img) {
        if (img && !pictures.has(img.name)) pictures.set(img.name, img.file);
      });
      return pictures;
    });
    _img_table = entry;
  }
  return _img_table.table;
}

// A promise of the address to show for picture `name`: its data address from the active
// record, the placeholder picture for an empty or unknown name or a stored file of 35
// characters or fewer, and nothing at all when the active record carries no pictures.
function get_img(name) {
  if (!name) return Promise.resolve(_template_img);
  return _active_img_table().then(function (pictures) {
    if (!pictures) return undefined;
    if (!pictures.has(name)) return _template_img;
    var file = pictures.get(name);
    return file && file.length > 35 ? file : _template_img;
  });
}

// The saved copy of a class record: the record without `mates` and `imgs`, plus the pledged
// career and the score list of the class (null when absent).
function _saved_copy(record, career, quiz) {
  return {
    _key: record._key,
    user: record.user,
    assets_perm: record.assets_perm,
    assets_temp: record.assets_temp,
    career: career == null ? null : career,
    quiz: quiz == null ? null : quiz,
  };
}

// Replaces the active record's entries in `users` with its saved copy. Resolves once the list
// is stored.
function backup_user_data() {
  return userData().then(function (record) {
    if (!record) return undefined;
    var key = record._key;
    return Promise.all([
      getItem('users'),
      getItem('career_pledge_' + key),
      getItem('uscore_status_' + key),
    ]).then(function (values) {
      var users = values[0];
      if (!Array.isArray(users)) return undefined;
      var saved = _saved_copy(record, values[1], values[2]);
      // Everything in the list was read for this copy alone: it is stored without copying.
      return _store_put('users', users.map(function (entry) {
        return entry && entry._key === key ? saved : entry;
      }));
    });
  });
}
