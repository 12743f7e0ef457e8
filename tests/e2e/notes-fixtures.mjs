// A class record with notes, videos and structural questions for the learning-resources views,
// built on the assessment tests' small record.
import { PICTURE, question, record } from './assessment-fixtures.mjs';

export { PICTURE };

export const villageNote = {
  id: '7', lang: 'en-US', topic: 'Our <b>village</b>', subject: 'Social Studies',
  text: '<p>People <b>live</b> together.</p><ul><li>Farms</li><li>Markets</li></ul><p><img src="img/template.jpg" alt=""></p>',
  img: '9001.jpg',
};
// French, without a picture, with a label other than the subject key.
export const marketNote = {
  id: '3', lang: 'fr-FR', topic: 'Le marché', subject: 'Études sociales',
  text: '<p>On achète&nbsp;des <i>fruits</i>.<br>On vend.</p><!-- brouillon -->',
  img: null,
};
export const roadsNote = { id: '12', topic: 'Roads', subject: null, text: '<p>Roads join towns.</p>', img: '404.jpg' };

// Subjects in an order that no sort gives back.
export function resourcesRecord(change = () => {}) {
  const active = record({
    // The notes' and videos' test links open a test view with something to choose.
    mcqs: { 'Social Studies': [question('1')] },
    subjects: [
      { id: '91', name: 'Mathematics', admin_contact: null },
      { id: '93', name: 'Social Studies', admin_contact: null },
      { id: '94', name: 'Science', admin_contact: null },
    ],
  });
  active.assets_temp.notes = {
    Science: [{ id: '1', lang: 'en-US', topic: 'Plants', subject: 'Science', text: '<p>Plants need light.</p>', img: '' }],
    'Social Studies': [villageNote, marketNote, roadsNote],
    Mathematics: [],
  };
  change(active);
  return active;
}
