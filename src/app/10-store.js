// The key-value store over localForage (IndexedDB). Operations never reject: a failing storage
// is logged and reads as nothing. They complete in the order they are issued: a write waits for
// every operation before it, and a read for every write before it, so a read issued right after
// an unawaited write sees it. Reads with no write between them go to the storage together (each
// one still settles after the one issued before it): a start-up or a view that reads a large
// record several times waits for the storage once, not once per read.

var _store_tail = Promise.resolve();
var _store_writes = Promise.resolve();
var _store_generations = {};

function _store_nothing() {}

function _store_queue(operation, is_write) {
  var before = _store_tail;
  var run = (is_write ? before : _store_writes).then(operation);
  var in_order = run.then(function (value) {
    return before.then(function () { return value; });
  }, function (error) {
    return before.then(function () { throw error; });
  });
  _store_tail = in_order.then(_store_nothing, _store_nothing);
  if (is_write) _store_writes = _store_tail;
  return in_order;
}

function _store_failed(what, key, error) {
  console.error('store: cannot ' + what + ' "' + key + '":', error);
  return undefined;
}

// A number that changes every time `key` is written in this run: lets readers keep what they
// derived from a large value until the value changes.
function _store_generation(key) {
  return _store_generations[key] || 0;
}

function getItem(key) {
  return _store_queue(function () {
    return localforage.getItem(key);
  }).catch(function (error) {
    return _store_failed('read', key, error);
  });
}

// A copy of a stored value as it is now. Objects and lists are copied; texts and other plain
// values are shared, which is safe because they cannot change - and cheap for a class record
// that is mostly pictures as long texts. Anything else is copied the structured-clone way.
function _store_copy(value) {
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) return value.map(_store_copy);
  var prototype = Object.getPrototypeOf(value);
  if (prototype !== Object.prototype && prototype !== null) return structuredClone(value);
  var copy = {};
  Object.keys(value).forEach(function (name) {
    copy[name] = _store_copy(value[name]);
  });
  return copy;
}

// Queues the write of `value` itself, not of a copy: for values that nobody changes after
// the call (the snapshot, a list built only to be stored). Resolves like setItem.
function _store_put(key, value) {
  _store_generations[key] = _store_generation(key) + 1;
  return _store_queue(function () {
    return localforage.setItem(key, value);
  }, true).catch(function (error) {
    return _store_failed('write', key, error);
  });
}

function setItem(key, value, merge) {
  var copy;
  try {
    // The stored value is the value as it is now, whatever the caller does with it later.
    copy = value === undefined ? null : _store_copy(value);
  } catch (error) {
    return Promise.resolve(_store_failed('copy', key, error));
  }
  var stored = _store_put(key, copy);
  if (merge !== 'users') return stored;
  return stored.then(function (value) {
    if (value === undefined) return value;
    getItem('users').then(function (users) {
      var list = Array.isArray(users)
        ? users.filter(function (entry) { return entry && entry._key; })
        : [];
      list.push(value);
      setItem('users', list);
    });
    return value;
  });
}

function userData() {
  return getItem('userData');
}
