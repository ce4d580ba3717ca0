'use strict';
// Differences between the shipped facts and the second sources of
// crosscheck.js that are known and right: per column and country, what the
// facts show beyond the reference (extra) and what they lack (missing), or
// for a one-value column the two values, and why the facts are right.
// Second sources: Языки, Соседи and Столица against world-countries;
// Независимость, Телефонный код, Население (the World Bank's of 2018),
// Площадь, Интернет-домен and Валюта against country-json.

const SPOKEN = 'the reference lists languages spoken; the facts list only those official at the national level';

const languages = {
  DZA: { extra: ['тамазигхт'], reason: 'Tamazight official since the constitution of 2016' },
  ETH: { extra: ['афарский', 'оромо', 'сомали', 'тигринья'], reason: 'federal working languages beside Amharic since 2020' },
  BDI: { extra: ['английский'], reason: 'English official since the language law of 2014' },
  GNB: { missing: ['Upper Guinea Creole'], reason: SPOKEN },
  COD: { missing: ['конго', 'лингала', 'луба-лулуа', 'суахили'], reason: 'national languages, not official: constitution of 2006, art. 1' },
  COG: { missing: ['конго', 'лингала'], reason: 'national languages, not official: constitution of 2015, art. 4' },
  ZWE: {
    extra: ['намбья'],
    missing: ['Zimbabwean Sign Language', 'тсонга', 'чибарве', 'южный сото'],
    reason: 'the reference lacks Nambya; three of the sixteen languages stand behind "и ещё 3", sign language is not listed',
  },
  MAR: { extra: ['тамазигхт'], missing: ['Berber'], reason: 'the same language: the constitution names it Amazigh (Tamazight)' },
  NAM: {
    missing: ['Khoekhoe', 'Kwangali', 'африкаанс', 'гереро', 'лози', 'ндонга', 'немецкий', 'тсвана'],
    reason: 'English is the only official language: constitution of 1990, art. 3',
  },
  RWA: { extra: ['суахили'], reason: 'Swahili official since the law of 2017' },
  ARG: { missing: ['гуарани'], reason: 'Guarani is official in the province of Corrientes only' },
  BLZ: { missing: ['Belizean Creole', 'испанский'], reason: SPOKEN },
  ECU: { extra: ['кечуа'], reason: 'Kichwa is an official language of intercultural relations: constitution of 2008, art. 2' },
  JAM: { missing: ['Jamaican Patois'], reason: SPOKEN },
  AZE: { missing: ['русский'], reason: SPOKEN },
  AFG: { missing: ['туркменский'], reason: 'Turkmen is official only where most speak it: constitution of 2004, art. 16' },
  IND: { missing: ['тамильский'], reason: 'Tamil is official in Tamil Nadu, not in the Union' },
  IRQ: { missing: ['арамейский'], reason: 'Syriac is official only in its areas: constitution of 2005, art. 4' },
  ISR: { missing: ['арабский'], reason: 'Hebrew is the state language; Arabic has a special status since the Basic Law of 19 July 2018' },
  LBN: { missing: ['французский'], reason: 'Arabic is the only official language: constitution, art. 11' },
  MYS: { missing: ['английский'], reason: 'Malay is the only official language since the National Language Act of 1967' },
  TJK: { missing: ['русский'], reason: 'Russian is the language of communication between nations, not official: constitution, art. 2' },
  TKM: { missing: ['русский'], reason: SPOKEN },
  UZB: { missing: ['русский'], reason: SPOKEN },
  AUT: { extra: ['немецкий'], missing: ['Austro-Bavarian German'], reason: 'the official language is German; Bavarian is its spoken dialect' },
  NOR: {
    extra: ['норвежский'],
    missing: ['Sami', 'норвежский букмол', 'нюнорск'],
    reason: 'bokmål and nynorsk are the two written standards of Norwegian; Sami is official only in its administrative area',
  },
  MKD: { extra: ['албанский'], reason: 'Albanian official nationwide since the language law of 2019' },
  MNE: { extra: ['черногорский'], missing: ['сербский'], reason: 'the reference maps Montenegrin to Serbian; the constitution of 2007 names Montenegrin' },
  CZE: { missing: ['словацкий'], reason: 'Czech is the official language; Slovak may be used with the authorities' },
  CHE: { extra: ['немецкий'], missing: ['швейцарский немецкий'], reason: 'the official language is German; Swiss German is its spoken form' },
};

const KOSOVO = 'the maps draw Kosovo as part of Serbia (Security Council resolution 1244)';
const FRENCH_GUIANA = 'French Guiana is part of France, and the maps draw it so';

const neighbours = {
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

const independence = {
  ETH: { shipped: 'никогда не была зависимой', reference: '1000 г. до н. э.', reason: 'a legendary founding date; Ethiopia was never a colony (the Italian occupation of 1936-1941 does not count)' },
  HND: { shipped: '1821 г.', reference: '1838 г.', reason: '1838 is when Honduras left the Central American federation that it had formed; independence from Spain was 1821' },
  NIC: { shipped: '1821 г.', reference: '1838 г.', reason: '1838 is when Nicaragua left the Central American federation that it had formed; independence from Spain was 1821' },
  SLV: { shipped: '1821 г.', reference: '1841 г.', reason: '1841 is when El Salvador left the Central American federation that it had formed; independence from Spain was 1821' },
  BTN: { shipped: 'никогда не была зависимой', reference: '1910 г.', reason: '1910 is the treaty that let Britain guide its external affairs, not independence' },
  TLS: { shipped: '2002 г.', reference: 'нет', reason: 'the reference has no year' },
  LKA: { shipped: '1948 г.', reference: 'нет', reason: 'the reference has no year' },
  IRN: { shipped: 'никогда не была зависимой', reference: '1906 г.', reason: '1906 is the first constitution; Iran was never a colony' },
  CHN: { shipped: 'никогда не была зависимой', reference: '1523 г. до н. э.', reason: 'a legendary dynasty date; China was never a colony' },
  NPL: { shipped: 'никогда не была зависимой', reference: '1923 г.', reason: '1923 is a treaty of friendship with Britain; Nepal was never a colony' },
  THA: { shipped: 'никогда не была зависимой', reference: '1350 г.', reason: '1350 is the founding of Ayutthaya; Thailand was never a colony' },
  TUR: { shipped: 'никогда не была зависимой', reference: '1923 г.', reason: '1923 is the proclamation of the republic, which continues the Ottoman state' },
  JPN: { shipped: 'никогда не была зависимой', reference: '660 г. до н. э.', reason: 'a legendary founding date; Japan was never a colony' },
  AND: { shipped: 'никогда не была зависимой', reference: '1278 г.', reason: '1278 is the founding of the co-principality' },
  GBR: { shipped: 'никогда не была зависимой', reference: '1066 г.', reason: '1066 is the Norman conquest' },
  DEU: { shipped: 'никогда не была зависимой', reference: '1955 г.', reason: '1955 ended the occupation after the war, which does not count' },
  DNK: { shipped: 'никогда не была зависимой', reference: '800 г.', reason: 'a date of the early kingdom' },
  ESP: { shipped: 'никогда не была зависимой', reference: '1492 г.', reason: '1492 is the end of the Reconquista' },
  ITA: { shipped: 'никогда не была зависимой', reference: '1861 г.', reason: '1861 is the unification of Italy' },
  SMR: { shipped: 'никогда не была зависимой', reference: '885 г.', reason: '885 is an early document; San Marino was founded, by tradition, in 301 and was never part of another state' },
  FRA: { shipped: 'никогда не была зависимой', reference: '843 г.', reason: '843 is the treaty of Verdun' },
  LBN: { shipped: '1943 г.', reference: '1941 г.', reason: '1941 is the Free French proclamation; the mandate ended on 22 November 1943' },
  SYR: { shipped: '1946 г.', reference: '1941 г.', reason: '1941 is the Free French proclamation; the last French troops left on 17 April 1946' },
  OMN: { shipped: '1650 г.', reference: '1951 г.', reason: '1951 is a treaty of friendship with Britain; Oman has been independent since the Portuguese were driven out in 1650' },
  IRL: { shipped: '1931 г.', reference: '1921 г.', reason: '1921 is the signing of the treaty that made the Irish Free State a dominion; dominions formed before the Statute of Westminster count from it (1931)' },
  SWE: { shipped: 'никогда не была зависимой', reference: '836 г.', reason: '836 is a mission date; Sweden formed the Kalmar Union as an independent kingdom, and the Danish conquest of 1520 came in a war' },
  ZAF: { shipped: '1931 г.', reference: '1910 г.', reason: '1910 formed the Union of South Africa, a dominion under the British parliament until the Statute of Westminster (1931)' },
  CAN: { shipped: '1931 г.', reference: '1867 г.', reason: '1867 formed the Dominion of Canada, under the British parliament until the Statute of Westminster (1931)' },
  MEX: { shipped: '1821 г.', reference: '1810 г.', reason: '1810 is the rising that the country celebrates, which was beaten; Spanish rule ended in 1821 (treaty of Córdoba)' },
  CHL: { shipped: '1818 г.', reference: '1810 г.', reason: '1810 is the first junta, which the country celebrates; Spain ruled again in 1814-1817, and independence was declared and won in 1818' },
  COL: { shipped: '1819 г.', reference: '1810 г.', reason: '1810 is the junta that the country celebrates; Spain ruled again from 1816 until Boyacá (1819)' },
  VEN: { shipped: '1821 г.', reference: '1811 г.', reason: '1811 is the declaration that the country celebrates; Spain ruled again from 1812 until Carabobo (1821)' },
  PER: { shipped: '1824 г.', reference: '1821 г.', reason: '1821 is the declaration in Lima, which the royalists retook in 1823 and 1824; Spanish rule ended at Ayacucho (1824)' },
  USA: { shipped: '1783 г.', reference: '1776 г.', reason: '1776 is the declaration; Great Britain fought it and recognised it by the treaty of Paris (1783)' },
  CUB: { shipped: '1899 г.', reference: '1902 г.', reason: '1902 ended the American occupation after the war, which does not count; Spanish rule ended on 1 January 1899' },
  VNM: { shipped: '1954 г.', reference: '1945 г.', reason: '1945 is the declaration; France ruled again from 1946 until the Geneva accords (1954)' },
  IDN: { shipped: '1949 г.', reference: '1945 г.', reason: '1945 is the declaration; the Dutch fought it until they transferred sovereignty in 1949' },
  KOR: { shipped: '1945 г.', reference: '1948 г.', reason: '1948 ended the American occupation after the war, which does not count; Japanese rule ended in 1945' },
  PRK: { shipped: '1945 г.', reference: '1948 г.', reason: '1948 ended the Soviet occupation after the war, which does not count; Japanese rule ended in 1945' },
  SAU: { shipped: '1927 г.', reference: '1932 г.', reason: '1932 is the naming of the united kingdom; the British protectorate over Najd ended by the treaty of Jeddah in 1927' },
  ISL: { shipped: '1918 г.', reference: '1944 г.', reason: '1944 ended the union under one king; Denmark recognised Iceland as a sovereign state in 1918' },
  LUX: { shipped: '1839 г.', reference: '1867 г.', reason: '1867 made it neutral and took it out of the German Confederation; the treaty of London recognised it as independent in 1839' },
  NLD: { shipped: '1648 г.', reference: '1581 г.', reason: '1581 is the Act of Abjuration; Spain fought the Republic until it recognised it by the peace of Münster (1648)' },
  CHE: { shipped: '1648 г.', reference: '1499 г.', reason: '1499 freed the Confederacy in fact; it left the Holy Roman Empire in law by the peace of Westphalia (1648)' },
  RUS: { shipped: '1480 г.', reference: '1991 г.', reason: '1991 ended the USSR, which Russia formed and continues; the rule of the Golden Horde ended in 1480' },
  SRB: { shipped: '1878 г.', reference: '2006 г.', reason: '2006 is when Montenegro left the union that Serbia continues; the congress of Berlin recognised Serbia in 1878' },
};

const capitals = {
  SWZ: { shipped: 'Mbabane', reference: 'Lobamba', reason: 'Mbabane is the seat of government; the fact names Lobamba as the royal capital' },
  USA: { shipped: 'Washington', reference: 'Washington D.C.', reason: 'the same city' },
  LKA: { shipped: 'Sri Jayawardenepura Kotte', reference: 'Colombo', reason: 'Kotte is the official capital; the fact names Colombo, the seat of government, beside it' },
};

const callingCodes = {
  DOM: { shipped: '+1 (809, 829, 849)', reference: '1849', reason: 'the reference gives one of the three area codes' },
  MNE: { shipped: '+382', reference: 'нет', reason: 'the reference has no code for Montenegro' },
};

const population = {
  ERI: {
    shipped: 'около 3,5 млн чел. (2018, оценка ООН)',
    reference: '6213972',
    reason: 'Eritrea has never held a census and its estimates differ by a factor of two; the reference is one of the high ones, the fact follows the UN',
  },
  SYR: {
    shipped: '23 865 400 чел. (2025)',
    reference: '16906283',
    reason: 'the reference of 2018 falls in the civil war, when millions had fled; many have come back since',
  },
  COD: {
    shipped: '115 403 000 чел. (2025)',
    reference: '84068091',
    reason: 'the World Bank has since revised its figure of 2018 upward; the UN estimates about 109 million for 2024',
  },
  GNQ: {
    shipped: '1 795 830 чел. (2025)',
    reference: '1308974',
    reason: 'the World Bank has since revised its figure of 2018 upward after the census of 2015; the UN estimates about 1.9 million for 2024',
  },
  LBN: {
    shipped: '5 364 480 чел. (2025)',
    reference: '6848925',
    reason: 'the reference of 2018 counts about 1.5 million refugees of the Syrian war, many of whom have left since',
  },
  UKR: {
    shipped: '35 661 800 чел. (2025)',
    reference: '44622516',
    reason: 'the war since 2022: millions have fled abroad, and the occupied areas are not counted',
  },
};

const RECLAIMED = 'land reclaimed from the sea since the reference\'s older figure';

const area = {
  GMB: { shipped: '10 689', reference: '11295', reason: 'the reference counts the water of the Gambia River\'s estuary as well; within 6 %' },
  TZA: { shipped: '945 087', reference: '883749', reason: 'the reference is land only; the fact counts Tanzania\'s part of Lakes Victoria, Tanganyika and Malawi, as the column does for every country' },
  URY: { shipped: '181 034', reference: '175016', reason: 'the fact counts the lagoons and boundary waters (Laguna Merín), the reference land only' },
  BHR: { shipped: '765', reference: '694', reason: RECLAIMED },
  SGP: { shipped: '710', reference: '618', reason: RECLAIMED },
  MCO: { shipped: '2,02', reference: '1.5', reason: RECLAIMED },
  BTN: { shipped: '38 394', reference: '47000', reason: '47 000 is an old estimate from before the boundary was surveyed; Bhutan\'s own figure is 38 394' },
  QAT: { shipped: '11 586', reference: '11000', reason: 'the reference is rounded to the thousand' },
  PAK: { shipped: '881 912', reference: '796095', reason: 'the fact counts Azad Kashmir and Gilgit-Baltistan, which Pakistan administers; the reference leaves them out' },
  POL: { shipped: '312 679', reference: '323250', reason: 'the reference counts the coastal lagoons and bays (internal sea waters) as well; Poland\'s statistics give 312 696 of land and inland water' },
  MNE: { shipped: '13 812', reference: 'нет', reason: 'the reference has no area for Montenegro' },
};

const domains = {
  GBR: { shipped: '.uk', reference: '.gb', reason: '.gb is reserved and unused; .uk is the domain in use' },
  MNE: { shipped: '.me', reference: 'нет', reason: 'the reference has no domain for Montenegro' },
};

const REPLACED = 'the reference gives the currency that this one replaced';

const currencies = {
  GNB: { shipped: 'XOF', reference: 'CFA', reason: 'the reference writes the CFA franc without its ISO code' },
  ZWE: { shipped: 'ZWG, USD', reference: 'ZWD', reason: 'the Zimbabwe dollar went out of use in 2009; the Zimbabwe Gold since 2024, beside the US dollar' },
  MRT: { shipped: 'MRU', reference: 'MRO', reason: `${REPLACED} (redenomination of 2018)` },
  MDG: { shipped: 'MGA', reference: 'MGF', reason: `${REPLACED} (the ariary since 2005)` },
  SLE: { shipped: 'SLE', reference: 'SLL', reason: `${REPLACED} (redenomination of 2022)` },
  VEN: { shipped: 'VES', reference: 'VEF', reason: `${REPLACED} (the bolívar soberano since 2018)` },
  BLR: { shipped: 'BYN', reference: 'BYR', reason: `${REPLACED} (redenomination of 2016)` },
  SLV: { shipped: 'USD', reference: 'SVC', reason: `${REPLACED} (the US dollar since 2001)` },
  ECU: { shipped: 'USD', reference: 'ECS', reason: `${REPLACED} (the US dollar since 2000)` },
  BGR: { shipped: 'EUR', reference: 'BGN', reason: `${REPLACED} (the euro since 1 January 2026)` },
  GTM: { shipped: 'GTQ', reference: 'QTQ', reason: 'the reference misspells the quetzal\'s code' },
  MMR: { shipped: 'MMK', reference: 'MMR', reason: 'the reference gives the country code; the kyat is MMK' },
  MNE: { shipped: 'EUR', reference: 'нет', reason: 'the reference has no currency for Montenegro' },
};

module.exports = { 'Языки': languages, 'Соседи': neighbours, 'Независимость': independence,
  'Столица': capitals, 'Телефонный код': callingCodes, 'Население': population, 'Площадь': area,
  'Интернет-домен': domains, 'Валюта': currencies };
