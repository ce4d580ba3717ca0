// Speech for --speak in the page: the names the program reveals are said
// by the browser's Web Speech API in a Russian voice (the program calls
// window.veltaSpeech), and the checkbox "Названия вслух" beside the options
// puts --speak into the program's arguments. A browser without a Russian
// voice says nothing; the checkbox then says so, and nothing else changes.
'use strict';

(function () {
  const synth = window.speechSynthesis;
  // How long the page waits for the browser to list its voices before it
  // says that there is no Russian one.
  const VOICES_WAIT_MS = 2000;

  function russianVoice() {
    if (!synth || typeof synth.getVoices !== 'function') return null;
    const voices = synth.getVoices() || [];
    return voices.find(function (v) { return /^ru([-_]|$)/i.test(v.lang || ''); }) || null;
  }

  window.veltaSpeech = {
    supported: function () { return !!synth && typeof window.SpeechSynthesisUtterance === 'function'; },
    // Says `text`, cutting off the name before; nothing without a Russian voice.
    say: function (text) {
      if (!synth) return;
      synth.cancel();
      const voice = russianVoice();
      if (!voice) return;
      const utterance = new window.SpeechSynthesisUtterance(text);
      utterance.voice = voice;
      utterance.lang = voice.lang;
      synth.speak(utterance);
    },
    stop: function () { if (synth) synth.cancel(); },
  };

  const box = document.getElementById('speak');
  const args = document.getElementById('args');
  const note = document.getElementById('speak-note');
  if (!box || !args || !note) return;

  // The checkbox and the arguments' field say the same.
  function words() { return args.value.split(' ').filter(function (a) { return a !== ''; }); }
  function fromField() { box.checked = words().indexOf('--speak') >= 0; }
  fromField();
  args.addEventListener('input', fromField);
  box.addEventListener('change', function () {
    const rest = words().filter(function (a) { return a !== '--speak'; });
    if (box.checked) rest.push('--speak');
    args.value = rest.join(' ');
  });

  let decided = false;
  function decide(final) {
    const has = russianVoice() !== null;
    if (!has && !final) return;
    decided = true;
    note.hidden = has;
  }
  if (!window.veltaSpeech.supported()) {
    decide(true);
    return;
  }
  if (synth.addEventListener) synth.addEventListener('voiceschanged', function () { decide(decided); });
  decide(false);
  setTimeout(function () { if (!decided) decide(true); }, VOICES_WAIT_MS);
})();
