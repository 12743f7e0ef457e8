// The key-value store over localForage (IndexedDB). Operations never reject: a failing storage
// is logged and reads as nothing. They complete in the order they are issued: a write waits for
// every operation before it, and a read for every write before it, so a read issued right after
// an unawaited write sees it. A write whose value is known without reading the storage need not
// wait for the writes before it to complete, only for them to be handed to the storage: the
// storage completes writes in the order they reach it, so start-up's two large writes are under
// way together. Reads with no write between them go to the storage together (each one still
// settles after the one issued before it): a start-up or a view that reads a large record
// several times waits for the storage once, not once per read. Every value the store writes is
// also kept in memory until its key is written again, and reads of it are answered from there:
// only values written before this run are read from the storage.

// Every operation issued so far has completed.
var _store_tail = Promise.resolve();
// Every write issued so far has completed.
var _store_writes = Promise.resolve();
// Every operation issued so far has completed or, a write, has been handed to the storage.
var _store_handed = Promise.resolve();
var _store_generations = {};

function _store_nothing() {}

// Queues `operation(handed)` of `kind`: "read" runs once the writes before it have completed,
// "write" once the operations before it have completed or been handed to the storage, and
// "exclusive" (it reads the storage for a write) once they have all completed. A write calls
// `handed()` right after giving its value to the storage.
function _store_queue(operation, kind) {
  var before = _store_tail;
  var mark_handed;
  var handed = new Promise(function (resolve) { mark_handed = resolve; });
  var due = kind === 'read' ? _store_writes : kind === 'write' ? _store_handed : before;
  var run = due.then(function () { return operation(mark_handed); });
  var in_order = run.then(function (value) {
    return before.then(function () { return value; });
  }, function (error) {
    return before.then(function () { throw error; });
  });
  _store_tail = in_order.then(_store_nothing, _store_nothing);
  if (kind !== 'read') _store_writes = _store_tail;
  _store_handed = Promise.race([handed, _store_tail]);
  return in_order;
}

function _store_failed(what, key, error) {
  console.error('store: cannot ' + what + ' "' + key + '":', error);
  return undefined;
}

// What the store wrote, by key, as long as nothing else has written the key: reading a class
// record back from the storage decodes megabytes, and start-up and every view read the active
// record again and again, also right after a class switch. The storage stays the truth: an
// entry is set only once its write has succeeded and is dropped when another write of its key
// runs (`updateItem` included), and after any failure of the storage nothing is answered from
// memory any more.
var _store_kept = new Map();

function _store_forget_all(error) {
  _store_kept.clear();
  throw error;
}

// A number that changes every time `key` is written in this run: lets readers keep what they
// derived from a large value until the value changes.
function _store_generation(key) {
  return _store_generations[key] || 0;
}

// The read issued last, while it is still under way and nothing has been issued behind it. A
// read of the same key issued then would see the same value, so it shares that read and gets
// its own copy: a view and the adverts strip asking for a large record at once read it once.
var _store_last_read = null;

function getItem(key) {
  var last = _store_last_read;
  if (last && last.key === key) {
    return last.value.then(_store_copy);
  }
  var entry = {
    key: key,
    value: _store_queue(function () {
      return _store_read_now(key).catch(_store_forget_all);
    }, 'read').catch(function (error) {
      return _store_failed('read', key, error);
    }),
  };
  _store_last_read = entry;
  // Registered first, so no caller can change the value before the readers sharing it copy it.
  entry.value.then(function () {
    if (_store_last_read === entry) _store_last_read = null;
  });
  return entry.value.then(function (value) {
    return value;
  });
}

// The value of `key` when an operation's turn in the queue has come: a copy of the kept value,
// or the storage's.
function _store_read_now(key) {
  if (_store_kept.has(key)) return Promise.resolve(_store_copy(_store_kept.get(key)));
  return localforage.getItem(key);
}

// A copy of a stored value as it is now. Objects and lists are copied; texts and other plain
// values are shared, which is safe because they cannot change - and cheap for a class record
// that is mostly pictures as long texts. Anything else is copied the structured-clone way.
function _store_copy(value) {
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) return value.map(_store_copy);
  var prototype = Object.getPrototypeOf(value);
  if (prototype !== Object.prototype && prototype !== null) return structuredClone(value);
  // A plain loop: a class list holds tens of thousands of objects, and reads of it are copied.
  var copy = {};
  var names = Object.keys(value);
  for (var i = 0; i < names.length; i += 1) copy[names[i]] = _store_copy(value[names[i]]);
  return copy;
}

// Queues the write of the value `value_when_due()` gives (or promises) when the write's turn
// comes, and keeps that value itself for later reads. `kind` is "write", or "exclusive" when
// `value_when_due` reads the storage.
function _store_write(key, value_when_due, kind) {
  _store_generations[key] = _store_generation(key) + 1;
  // A read issued after this write must see it.
  _store_last_read = null;
  return _store_queue(function (handed) {
    _store_kept.delete(key);
    return Promise.resolve().then(value_when_due).then(function (value) {
      var writing = localforage.setItem(key, value);
      handed();
      return writing.then(function (stored) {
        _store_kept.set(key, value);
        return stored;
      });
    }).catch(_store_forget_all);
  }, kind).catch(function (error) {
    return _store_failed('write', key, error);
  });
}

// Queues the write of `value` itself, not of a copy, and keeps it for later reads: for values
// that nobody changes after the call (the snapshot, a list built only to be stored). Resolves
// like setItem.
function _store_put(key, value) {
  return _store_write(key, function () { return value; }, 'write');
}

// Like `_store_put`, for a value made by `build` from the values of `keys` as they are when the
// write's turn comes: nothing issued later can come between those reads and the write.
function _store_put_built(key, keys, build) {
  return _store_write(key, function () {
    return Promise.all(keys.map(_store_read_now)).then(function (values) {
      return build.apply(null, values);
    });
  }, 'exclusive');
}

function setItem(key, value, merge) {
  var copy;
  try {
    // The stored value is the value as it is now, whatever the caller does with it later.
    copy = value === undefined ? null : _store_copy(value);
  } catch (error) {
    return Promise.resolve(_store_failed('copy', key, error));
  }
  // The copy is the store's own: the caller gets back the value it gave (null for undefined).
  var stored = _store_write(key, function () { return copy; }, 'write').then(function (written) {
    return written === undefined ? written : (value === undefined ? null : value);
  });
  if (merge !== 'users') return stored;
  return stored.then(function (result) {
    if (result === undefined) return result;
    getItem('users').then(function (users) {
      var list = Array.isArray(users)
        ? users.filter(function (entry) { return entry && entry._key; })
        : [];
      // The value as it was stored (setItem copies the list, so the kept copy stays as it is).
      list.push(copy);
      setItem('users', list);
    });
    return result;
  });
}

// Reads `key` and stores what `change(value)` returns in one turn of the queue, so no other
// write can come between the read and the write; when `change` returns undefined nothing is
// stored. Resolves with the value stored, or the value read when nothing was.
function updateItem(key, change) {
  _store_last_read = null;
  return _store_queue(function () {
    return localforage.getItem(key).then(function (value) {
      var next = change(value);
      if (next === undefined) return value;
      _store_generations[key] = _store_generation(key) + 1;
      _store_kept.delete(key);
      return localforage.setItem(key, _store_copy(next));
    }).catch(_store_forget_all);
  }, 'exclusive').catch(function (error) {
    return _store_failed('update', key, error);
  });
}

function userData() {
  return getItem('userData');
}
