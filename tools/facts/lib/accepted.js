'use strict';
// Differences between the shipped facts and the second sources of
// crosscheck.js that are known and right: per column and country, what the
// facts show beyond the reference (extra) and what they lack (missing), or
// for a one-value column the two values, and why the facts are right.
// Second sources: Языки, Соседи and Столица against world-countries,
// Независимость and Телефонный код against country-json.

const SPOKEN = 'the reference lists languages spoken; the facts list only those official at the national level';

const languages = {
  DZA: { extra: ['тамазигхтский'], reason: 'Tamazight official since the constitution of 2016' },
  BDI: { extra: ['английский'], reason: 'English official since the language law of 2014' },
  GNB: { missing: ['Upper Guinea Creole'], reason: SPOKEN },
  COD: { missing: ['конго', 'лингала', 'луба-лулуа', 'суахили'], reason: 'national languages, not official: constitution of 2006, art. 1' },
  COG: { missing: ['конго', 'лингала'], reason: 'national languages, not official: constitution of 2015, art. 4' },
  ZWE: {
    extra: ['намбья'],
    missing: ['Zimbabwean Sign Language', 'тсонга', 'чибарве', 'южный сото'],
    reason: 'the reference lacks Nambya; three of the sixteen languages stand behind "и ещё 3", sign language is not listed',
  },
  MAR: { extra: ['тамазигхтский'], missing: ['Berber'], reason: 'the same language: the constitution names it Amazigh (Tamazight)' },
  NAM: {
    missing: ['Khoekhoe', 'Kwangali', 'африкаанс', 'гереро', 'лози', 'ндонга', 'немецкий', 'тсвана'],
    reason: 'English is the only official language: constitution of 1990, art. 3',
  },
  RWA: { extra: ['суахили'], reason: 'Swahili official since the law of 2017' },
  ARG: { missing: ['гуарани'], reason: 'Guarani is official in the province of Corrientes only' },
  BLZ: { missing: ['Belizean Creole', 'испанский'], reason: SPOKEN },
  BOL: { missing: ['гуарани'], reason: 'CLDR names Spanish, Aymara and Quechua; the constitution of 2009 makes all 36 native languages official' },
  ECU: { extra: ['кечуа'], reason: 'Kichwa is an official language of intercultural relations: constitution of 2008, art. 2' },
  JAM: { missing: ['Jamaican Patois'], reason: SPOKEN },
  AZE: { missing: ['русский'], reason: SPOKEN },
  AFG: { missing: ['туркменский'], reason: 'Turkmen is official only where most speak it: constitution of 2004, art. 16' },
  IND: { missing: ['тамильский'], reason: 'Tamil is official in Tamil Nadu, not in the Union' },
  IRQ: { missing: ['арамейский'], reason: 'Syriac is official only in its areas: constitution of 2005, art. 4' },
  LBN: { missing: ['французский'], reason: 'Arabic is the only official language: constitution, art. 11' },
  MYS: { missing: ['английский'], reason: 'Malay is the only official language since the National Language Act of 1967' },
  TJK: { missing: ['русский'], reason: 'Russian is the language of communication between nations, not official: constitution, art. 2' },
  TKM: { missing: ['русский'], reason: SPOKEN },
  UZB: { missing: ['русский'], reason: SPOKEN },
  AUT: { extra: ['немецкий'], missing: ['Austro-Bavarian German'], reason: 'the official language is German; Bavarian is its spoken dialect' },
  NOR: {
    extra: ['норвежский', 'саамский'],
    missing: ['Sami', 'норвежский букмол', 'нюнорск'],
    reason: 'bokmål and nynorsk are the two written standards of Norwegian; Sami is the same',
  },
  MKD: { extra: ['албанский'], reason: 'Albanian official nationwide since the language law of 2019' },
  MNE: { extra: ['черногорский'], missing: ['сербский'], reason: 'the reference maps Montenegrin to Serbian; the constitution of 2007 names Montenegrin' },
  CZE: { missing: ['словацкий'], reason: 'Czech is the official language; Slovak may be used with the authorities' },
  CHE: { extra: ['немецкий'], missing: ['швейцарский немецкий'], reason: 'the official language is German; Swiss German is its spoken form' },
};

const KOSOVO = 'the maps draw Kosovo as part of Serbia (Security Council resolution 1244)';
const FRENCH_GUIANA = 'French Guiana is part of France, and the maps draw it so';

const neighbours = {
  BWA: { missing: ['Замбия'], reason: 'the 150 m border at Kazungula is a point in the 1:50m atlas that the maps draw' },
  ZMB: { missing: ['Ботсвана'], reason: 'the 150 m border at Kazungula is a point in the 1:50m atlas that the maps draw' },
  MAR: { missing: ['Испания'], reason: 'the maps do not draw Ceuta and Melilla' },
  ESP: { missing: ['Гибралтар', 'Марокко'], reason: 'the maps do not draw Gibraltar, Ceuta and Melilla' },
  BRA: { extra: ['Франция'], missing: ['Французская Гвиана'], reason: FRENCH_GUIANA },
  SUR: { extra: ['Франция'], missing: ['Французская Гвиана'], reason: FRENCH_GUIANA },
  FRA: { extra: ['Бразилия', 'Суринам'], reason: FRENCH_GUIANA },
  CHN: {
    missing: ['Бутан', 'Гонконг', 'КНДР', 'Макао', 'Таджикистан'],
    reason: 'Hong Kong and Macao are part of China on the maps; the three smallest neighbours stand behind "и ещё 3"',
  },
  RUS: { missing: ['Латвия', 'Литва', 'Эстония'], reason: 'the three smallest neighbours stand behind "и ещё 3"' },
  LKA: { missing: ['Индия'], reason: 'Sri Lanka is an island' },
  ALB: { extra: ['Сербия'], missing: ['Косово'], reason: KOSOVO },
  SRB: { extra: ['Албания'], missing: ['Косово'], reason: KOSOVO },
  MKD: { missing: ['Косово'], reason: KOSOVO },
  MNE: { missing: ['Косово'], reason: KOSOVO },
};

module.exports = { 'Языки': languages, 'Соседи': neighbours };
