// The study's module as a Web Worker (put after Emscripten's code of study.js with
// --extern-post-js): the page posts {id, kind, ...} and gets {id, ...} back.
//   kind 'study', texts (code page 437 bytes, one or two), from, to:
//     {html, problems}: the HTML report of the texts that can be read over [from; to],
//     and for each text the Italian message on why it cannot be studied, or ''.
//   kind 'warnings', text, from, to:
//     {warnings, advised}: where the text reads otherwise than a student means, and the
//     text as the entry screen advises ('' when the same).
// A module that cannot be made answers {id, failed: true}.
(function () {
  'use strict';
  if (typeof WorkerGlobalScope === 'undefined' || !(self instanceof WorkerGlobalScope)) return;
  var study = null;
  function none(bytes) { return bytes ? bytes.length : -1; }
  self.onmessage = function (event) {
    var job = event.data;
    if (!study) study = CurvatelStudy();
    study.then(function (module) {
      if (job.kind === 'warnings') {
        var lines = module.ccall('curvatel_reading', 'string',
                                 ['array', 'number', 'number', 'number'],
                                 [job.text, job.text.length, job.from, job.to]).split('\n');
        self.postMessage({id: job.id, advised: lines[0], warnings: lines.slice(1)});
        return;
      }
      var one = job.texts[0], two = job.texts[1];
      var html = module.ccall('curvatel_study_html', 'string',
                              ['array', 'number', 'array', 'number', 'number', 'number'],
                              [one, none(one), two || new Uint8Array(0), none(two), job.from, job.to]);
      var problems = job.texts.map(function (text, i) {
        return module.ccall('curvatel_study_problem', 'string', ['number'], [i]);
      });
      self.postMessage({id: job.id, html: html, problems: problems});
    }, function () {
      study = null;
      self.postMessage({id: job.id, failed: true});
    });
  };
})();
