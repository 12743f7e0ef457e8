// Notes: the subjects that have notes, the topic cards of one subject and one note in full with
// its speaker. Also the subject-list builder that the notes, videos and structural questions share.

// Fills a resources subject list: one row per key of `collection`, in the order the map holds
// them, each a badge with the first three characters of the subject (the stylesheet shows them
// in capitals) and the subject as a button link to `route` followed by the subject and "/".
function _resource_subject_rows($list, collection, route, row_class) {
  Object.keys(collection).forEach(function (subject) {
    $list.append('<li class="' + row_class + '"><div class="item-content">' +
      '<div class="item-media"><span class="el-box">' + _escape_html(subject.slice(0, 3)) + '</span></div>' +
      '<div class="item-inner"><a class="button panel-close resource-subject" href="' + _escape_html(route + subject + '/') + '">' +
      _escape_html(subject) + '</a></div>' +
      '</div></li>');
  });
}

// Content text as markup, nothing for an absent field.
function _note_markup(value) {
  return value == null ? '' : value;
}

// The picture of a note, without its address (`_note_element` sets it), or the red block with
// its label when it has none.
function _note_picture(note) {
  var label = _note_markup(note.subject);
  if (!note.img) return '<div class="zelu-center notes-non-img">' + label + '</div>';
  return '<img alt="' + _escape_html(label) + '" width="100%">';
}

// A card's markup as nodes (all of them, should a note's text close the card early), its
// picture (what `picture` selects in the card) given the resolved address `src`. A picture's
// address is a data address of up to megabytes: set on the element, it is neither escaped nor
// read by the HTML parser.
function _note_element(html, note, src, picture) {
  var $card = $$(html);
  var img = note.img && $card[0] && $card[0].querySelector(picture);
  if (img) img.setAttribute('src', src == null ? '' : src);
  return $card;
}

function _note_title(note) {
  return '<div class="zelu-card-title"><h3>' + _note_markup(note.topic) + '</h3></div>';
}

// Resolves the note's picture address; nothing to look up for a note without one.
function _note_picture_src(note) {
  return note.img ? get_img(note.img) : Promise.resolve(undefined);
}

function _note_card(subject, note) {
  var more = note.lang === 'fr-FR' ? 'LIRE PLUS ...' : 'READ MORE ...';
  return '<div class="card zelu-note-card">' +
    _note_title(note) + _note_picture(note) +
    '<div class="card-footer"><a class="link" href="' +
    _escape_html('/detailed-notes/' + subject + '/' + note.id + '/') + '">' + more + '</a></div>' +
    '</div>';
}

// The full note's card. Its content block holds no whitespace between elements, so that its
// text is the topic, the label of a note without a picture, and the words of the note.
function _note_in_detail(subject, note) {
  var lang = note.lang == null ? '' : ' data-lang="' + _escape_html(note.lang) + '"';
  return '<div class="card zelu-note-detail">' +
    '<div class="card-content card-content-padding"' + lang + '>' +
    '<i class="icon f7-icons color-pink read-me">volume_low_fill</i>' +
    _note_title(note) + _note_picture(note) + '<hr>' + _note_markup(note.text) +
    '</div>' +
    '<div class="card-footer zelu-center"><a class="button button-fill" href="' +
    _escape_html('/evaluation/' + subject + '/') + '">Take The Quiz Now</a></div>' +
    '</div>';
}

// What the speaker says for a content block: all of its text in document order, without the
// speaker's own glyph name.
function _note_spoken_text(block) {
  var copy = block.cloneNode(true);
  $$(copy).find('.read-me').remove();
  return copy.textContent;
}

function _notes_of(record, subject) {
  var notes = record.assets_temp.notes;
  return notes && Array.isArray(notes[subject]) ? notes[subject] : [];
}

// ---- The subject list

on_page_init('main-notes-page', function (page) {
  var $page = page.$el;
  $page.find('.module-name').text(_lang_switcher('notes'));
  _show_loader();
  show_adverts();
  userData().then(function (record) {
    if (!_no_content(record && record.assets_temp)) return;
    var notes = record.assets_temp.notes;
    if (!notes) {
      _alert(_lang_switcher('no_content_msg'));
      return;
    }
    _resource_subject_rows($page.find('#notes-subject-list ul'), notes, '/notes/', 'elevation-5 resource-row');
    setTimeout(_close, 500);
  });
});

// ---- The topic cards of a subject

on_page_init('notes-page', function (page) {
  var $page = page.$el;
  var subject = page.route.params.index;
  _show_loader();
  show_adverts();
  var reading = userData();
  // The cards' pictures come from a table of the record's pictures: when it has to be built
  // again, its read of the record is the same read as the adverts' and this view's.
  _active_img_table();
  reading.then(function (record) {
    if (!_no_content(record && record.assets_temp)) return;
    $page.find('.subject-title').text(subject);
    var $cards = $page.find('#topic-list');
    // One card after the other, each once its own picture is resolved: card order is note order.
    return _notes_of(record, subject).reduce(function (previous, note) {
      return previous.then(function () {
        return _note_picture_src(note);
      }).then(function (src) {
        $cards.append(_note_element(_note_card(subject, note), note, src, ':scope > img'));
      });
    }, Promise.resolve()).then(function () {
      setTimeout(_close, 1000);
    });
  });
});

// ---- One note in full

on_page_init('detailed-notes-page', function (page) {
  var $page = page.$el;
  var subject = page.route.params.subject;
  var id = page.route.params.index;
  _show_loader();
  show_adverts(subject);
  userData().then(function (record) {
    if (!_no_content(record && record.assets_temp)) return;
    var $detail = $page.find('#notes-in-detail');
    $detail.html('');
    var shown = _notes_of(record, subject).filter(function (note) {
      return String(note.id) === id;
    });
    return shown.reduce(function (previous, note) {
      return previous.then(function () {
        return _note_picture_src(note);
      }).then(function (src) {
        $page.find('.topic-title').text(note.topic);
        $detail.append(_note_element(_note_in_detail(subject, note), note, src, ':scope > .card-content > img'));
      });
    }, Promise.resolve()).then(function () {
      $detail.find('.read-me').on('click', function () {
        var block = $$(this).parents('.card-content')[0];
        read(_note_spoken_text(block), block.getAttribute('data-lang'));
      });
      // Every picture in the document, the views underneath included, fits the window.
      $$('img').css({ width: '88vw', 'max-width': '400px' });
      setTimeout(_close, 1000);
    });
  });
});

// Leaving a note silences it, together with anything else still queued for speaking.
on_page_remove('detailed-notes-page', function () {
  read_stop();
  _show_loader(500);
});
