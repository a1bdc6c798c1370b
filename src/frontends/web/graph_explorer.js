// The interactive graph of the study's report page: beside each printed drawing of the
// report (an <svg class="graph"> carrying its frame, curve, points and intervals as
// data-* attributes), a graph to explore on screen. Zoom and pan with the wheel, a
// pinch, a drag or the keys; the coordinates under the pointer; the notable points
// selectable with their exact and decimal coordinates and kind; a trace along the
// curve with the arrow keys, read out in a live region with x, f(x) and the section
// (crescente, concava...). No library, no network, no inline style: every look is an
// SVG attribute or a class of the report's own style sheet, which also keeps the
// printed page to the static drawing.
(function () {
  'use strict';
  var SVG = 'http://www.w3.org/2000/svg';
  var WIDTH = 640, HEIGHT = 460;
  var PLOT = {x0: 58, y0: 14, x1: 626, y1: 420};
  var PICK = 10;          // pixels within which a click selects a point
  var TRACE_STEPS = 200;  // an arrow key moves the trace this part of the frame's width

  // Numbers as the report writes them: decimal comma, the minus of mathematics, at most
  // six significant digits.
  function num(v) {
    if (!isFinite(v)) return v > 0 ? '+∞' : '−∞';
    if (Math.abs(v) < 1e-12) return '0';
    var s = String(Number(v.toPrecision(6)));
    if (/e/.test(s)) s = Number(v).toExponential(4);
    return s.replace('-', '−').replace('.', ',');
  }

  function numbers(text) {
    return (text || '').trim().split(/\s+/).filter(Boolean).map(Number);
  }

  // "a b;c d" as [[a, b], [c, d]].
  function intervals(text) {
    return (text || '').split(';').filter(function (s) { return s.trim(); }).map(numbers);
  }

  function el(name, attributes, parent) {
    var e = document.createElementNS(SVG, name);
    Object.keys(attributes || {}).forEach(function (k) { e.setAttribute(k, attributes[k]); });
    if (parent) parent.appendChild(e);
    return e;
  }

  function html(name, attributes, parent, text) {
    var e = document.createElement(name);
    Object.keys(attributes || {}).forEach(function (k) { e.setAttribute(k, attributes[k]); });
    if (text) e.textContent = text;
    if (parent) parent.appendChild(e);
    return e;
  }

  // What the printed drawing carries, in the function's units.
  function readDrawing(svg) {
    var frame = numbers(svg.getAttribute('data-frame'));
    var plot = numbers(svg.getAttribute('data-plot'));
    var toX = function (px) { return frame[0] + (px - plot[0]) / (plot[2] - plot[0]) * (frame[1] - frame[0]); };
    var toY = function (py) { return frame[3] - (py - plot[1]) / (plot[3] - plot[1]) * (frame[3] - frame[2]); };
    var curves = Array.from(svg.querySelectorAll('polyline.curve')).map(function (line) {
      return numbers((line.getAttribute('data-points') || '').replace(/,/g, ' '))
        .reduce(function (pairs, v, i) {
          if (i % 2 === 0) pairs.push([v]); else pairs[pairs.length - 1].push(v);
          return pairs;
        }, []);
    });
    var points = Array.from(svg.querySelectorAll('circle.point')).map(function (c) {
      return {
        kind: c.getAttribute('data-kind'), x: Number(c.getAttribute('data-x')),
        y: Number(c.getAttribute('data-y')), exactX: c.getAttribute('data-exact-x') || '',
        exactY: c.getAttribute('data-exact-y') || '', label: c.getAttribute('data-label') || '',
        filled: c.getAttribute('fill') !== 'white'
      };
    });
    var asymptotes = Array.from(svg.querySelectorAll('line.asymptote')).map(function (l) {
      var x1 = Number(l.getAttribute('x1')), x2 = Number(l.getAttribute('x2'));
      var y1 = Number(l.getAttribute('y1')), y2 = Number(l.getAttribute('y2'));
      if (Math.abs(x1 - x2) < 0.05) return {vertical: true, x: toX(x1)};
      var a = [toX(x1), toY(y1)], b = [toX(x2), toY(y2)];
      var m = (b[1] - a[1]) / (b[0] - a[0]);
      return {vertical: false, m: m, q: a[1] - m * a[0]};
    });
    var sections = [];
    [['data-crescente', 'crescente'], ['data-decrescente', 'decrescente'],
     ['data-costante', 'costante'], ['data-concava-alto', 'concava verso l\'alto'],
     ['data-concava-basso', 'concava verso il basso']].forEach(function (pair) {
      intervals(svg.getAttribute(pair[0])).forEach(function (r) {
        sections.push({from: r[0], to: r[1], name: pair[1]});
      });
    });
    var title = svg.querySelector('title');
    return {frame: frame, curves: curves, points: points, asymptotes: asymptotes,
            sections: sections, title: title ? title.textContent : 'Grafico'};
  }

  // A step of 1, 2 or 5 times a power of ten for about `count` ticks over the span.
  function niceStep(span, count) {
    var raw = span / count, power = Math.pow(10, Math.floor(Math.log10(raw)));
    var steps = [1, 2, 5, 10];
    for (var i = 0; i < steps.length; i++) if (steps[i] * power >= raw) return steps[i] * power;
    return 10 * power;
  }

  function ticks(lo, hi, count) {
    var step = niceStep(hi - lo, count), out = [];
    for (var k = Math.ceil(lo / step); k * step <= hi && out.length < 40; k++) {
      out.push(Math.abs(k * step) < step * 1e-9 ? 0 : k * step);
    }
    return out;
  }

  function Explorer(figure, drawing) {
    this.d = drawing;
    this.home = drawing.frame.slice();
    this.view = drawing.frame.slice();
    this.selected = -1;
    this.trace = null;  // the x of the trace, once the arrows are used
    this.pointers = {};
    var box = this.box = html('div', {'class': 'explorer'});
    var tools = html('div', {'class': 'tools'}, box);
    var self = this;
    [['Ingrandisci', function () { self.zoom(0.5, 0.5, 1 / 1.5); }],
     ['Riduci', function () { self.zoom(0.5, 0.5, 1.5); }],
     ['Vista iniziale', function () { self.view = self.home.slice(); self.draw(); }]]
      .forEach(function (b) {
        html('button', {type: 'button'}, tools, b[0]).addEventListener('click', b[1]);
      });
    this.svg = el('svg', {viewBox: '0 0 ' + WIDTH + ' ' + HEIGHT, width: WIDTH, height: HEIGHT,
                          tabindex: '0', role: 'application', 'class': 'explorable',
                          'font-family': 'DejaVu Sans, Arial, sans-serif', 'font-size': '12',
                          'aria-label': drawing.title + ': grafico da esplorare'}, box);
    this.coords = html('p', {'class': 'coords'}, box, ' ');
    this.readout = html('p', {'class': 'readout', 'aria-live': 'polite'}, box, ' ');
    html('p', {'class': 'keys'}, box,
         'Frecce ← →: percorri la curva; N e P: punto notevole seguente e precedente; ' +
         '+ e −: ingrandisci e riduci; Maiusc + frecce: sposta; 0: vista iniziale. ' +
         'Con il mouse: rotella per ingrandire, trascina per spostare, clic su un punto.');
    figure.parentNode.insertBefore(box, figure.nextSibling);
    figure.parentNode.classList.add('explored');
    this.listen();
    this.draw();
  }

  Explorer.prototype.px = function (x) {
    var v = this.view;
    return PLOT.x0 + (x - v[0]) / (v[1] - v[0]) * (PLOT.x1 - PLOT.x0);
  };
  Explorer.prototype.py = function (y) {
    var v = this.view;
    return PLOT.y0 + (v[3] - y) / (v[3] - v[2]) * (PLOT.y1 - PLOT.y0);
  };
  Explorer.prototype.ux = function (px) {
    var v = this.view;
    return v[0] + (px - PLOT.x0) / (PLOT.x1 - PLOT.x0) * (v[1] - v[0]);
  };
  Explorer.prototype.uy = function (py) {
    var v = this.view;
    return v[3] - (py - PLOT.y0) / (PLOT.y1 - PLOT.y0) * (v[3] - v[2]);
  };

  // The pointer's place in the drawing's units (the SVG may be drawn at any size).
  Explorer.prototype.local = function (event) {
    var r = this.svg.getBoundingClientRect();
    return [(event.clientX - r.left) / r.width * WIDTH, (event.clientY - r.top) / r.height * HEIGHT];
  };

  // Zoom about a point given as a share of the plot (fx, fy from its left and top).
  Explorer.prototype.zoom = function (fx, fy, factor) {
    var v = this.view;
    var cx = v[0] + fx * (v[1] - v[0]), cy = v[3] - fy * (v[3] - v[2]);
    this.view = [cx - (cx - v[0]) * factor, cx + (v[1] - cx) * factor,
                 cy - (cy - v[2]) * factor, cy + (v[3] - cy) * factor];
    this.draw();
  };

  Explorer.prototype.pan = function (dxPixels, dyPixels) {
    var v = this.view;
    var dx = dxPixels / (PLOT.x1 - PLOT.x0) * (v[1] - v[0]);
    var dy = dyPixels / (PLOT.y1 - PLOT.y0) * (v[3] - v[2]);
    this.view = [v[0] - dx, v[1] - dx, v[2] + dy, v[3] + dy];
    this.draw();
  };

  Explorer.prototype.listen = function () {
    var self = this, svg = this.svg;
    svg.addEventListener('wheel', function (e) {
      e.preventDefault();
      var p = self.local(e);
      self.zoom((p[0] - PLOT.x0) / (PLOT.x1 - PLOT.x0), (p[1] - PLOT.y0) / (PLOT.y1 - PLOT.y0),
                e.deltaY < 0 ? 1 / 1.2 : 1.2);
    }, {passive: false});
    svg.addEventListener('pointerdown', function (e) {
      svg.setPointerCapture(e.pointerId);
      self.pointers[e.pointerId] = {at: self.local(e), start: self.local(e)};
    });
    svg.addEventListener('pointermove', function (e) {
      var p = self.local(e);
      if (p[0] >= PLOT.x0 && p[0] <= PLOT.x1 && p[1] >= PLOT.y0 && p[1] <= PLOT.y1) {
        self.coords.textContent = 'x = ' + num(self.ux(p[0])) + '; y = ' + num(self.uy(p[1]));
      }
      var mine = self.pointers[e.pointerId];
      if (!mine) return;
      var ids = Object.keys(self.pointers);
      if (ids.length === 1) {
        self.pan(p[0] - mine.at[0], p[1] - mine.at[1]);
      } else if (ids.length === 2) {
        // A pinch: the change of the distance between the two pointers, about their middle.
        var other = self.pointers[ids[0] === String(e.pointerId) ? ids[1] : ids[0]];
        var before = Math.hypot(mine.at[0] - other.at[0], mine.at[1] - other.at[1]);
        var after = Math.hypot(p[0] - other.at[0], p[1] - other.at[1]);
        if (before > 4 && after > 4) {
          var mx = (p[0] + other.at[0]) / 2, my = (p[1] + other.at[1]) / 2;
          self.zoom((mx - PLOT.x0) / (PLOT.x1 - PLOT.x0), (my - PLOT.y0) / (PLOT.y1 - PLOT.y0),
                    before / after);
        }
      }
      mine.at = p;
    });
    var release = function (e) {
      var mine = self.pointers[e.pointerId];
      delete self.pointers[e.pointerId];
      if (!mine) return;
      var moved = Math.hypot(mine.at[0] - mine.start[0], mine.at[1] - mine.start[1]);
      if (moved < 3 && e.type === 'pointerup') self.pick(mine.at);
    };
    svg.addEventListener('pointerup', release);
    svg.addEventListener('pointercancel', release);
    svg.addEventListener('keydown', function (e) { if (self.key(e)) e.preventDefault(); });
  };

  Explorer.prototype.key = function (e) {
    var step = 40;
    if (e.shiftKey && e.key.indexOf('Arrow') === 0) {
      var d = {ArrowLeft: [step, 0], ArrowRight: [-step, 0], ArrowUp: [0, step], ArrowDown: [0, -step]}[e.key];
      this.pan(d[0], d[1]);
      return true;
    }
    switch (e.key) {
      case 'ArrowLeft': this.step(-1); return true;
      case 'ArrowRight': this.step(+1); return true;
      case '+': case '=': this.zoom(0.5, 0.5, 1 / 1.5); return true;
      case '-': case '−': this.zoom(0.5, 0.5, 1.5); return true;
      case '0': this.view = this.home.slice(); this.draw(); return true;
      case 'n': case 'N': this.select(this.selected + 1); return true;
      case 'p': case 'P': this.select(this.selected - 1); return true;
    }
    return false;
  };

  // A click near a point selects it.
  Explorer.prototype.pick = function (at) {
    var best = -1, bestDistance = PICK;
    for (var i = 0; i < this.d.points.length; i++) {
      var p = this.d.points[i];
      var distance = Math.hypot(this.px(p.x) - at[0], this.py(p.y) - at[1]);
      if (distance <= bestDistance) { best = i; bestDistance = distance; }
    }
    if (best >= 0) this.select(best);
  };

  Explorer.prototype.select = function (i) {
    var n = this.d.points.length;
    if (!n) return;
    this.selected = ((i % n) + n) % n;
    var p = this.d.points[this.selected];
    var exact = '(' + (p.exactX || num(p.x)) + '; ' + (p.exactY || num(p.y)) + ')';
    var decimal = '(' + num(p.x) + '; ' + num(p.y) + ')';
    var kind = p.kind.charAt(0).toUpperCase() + p.kind.slice(1);
    this.readout.textContent = kind + ': ' + exact + (exact === decimal ? '' : ' ≈ ' + decimal) +
        (p.filled ? '' : ', non appartiene al grafico');
    this.draw();
  };

  // The curve's value at x, between the two samples around it; null off the curve.
  Explorer.prototype.valueAt = function (x) {
    for (var c = 0; c < this.d.curves.length; c++) {
      var s = this.d.curves[c];
      if (!s.length || x < s[0][0] || x > s[s.length - 1][0]) continue;
      var lo = 0, hi = s.length - 1;
      while (hi - lo > 1) {
        var mid = (lo + hi) >> 1;
        if (s[mid][0] <= x) lo = mid; else hi = mid;
      }
      var a = s[lo], b = s[hi];
      return b[0] === a[0] ? a[1] : a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]);
    }
    return null;
  };

  Explorer.prototype.step = function (direction) {
    var v = this.view, width = v[1] - v[0];
    var x = this.trace === null ? (v[0] + v[1]) / 2 : this.trace + direction * width / TRACE_STEPS;
    // Across a gap of the domain, on to the next piece of the curve.
    if (this.valueAt(x) === null) {
      var next = null;
      this.d.curves.forEach(function (s) {
        if (!s.length) return;
        var end = direction > 0 ? s[0][0] : s[s.length - 1][0];
        if ((direction > 0 ? end > x : end < x) &&
            (next === null || Math.abs(end - x) < Math.abs(next - x))) next = end;
      });
      if (next === null) return;
      x = next;
    }
    // Rounded to the step, so that the x read out is short (0,05 rather than 0,0500013).
    var unit = Math.pow(10, Math.floor(Math.log10(width / TRACE_STEPS)));
    var rounded = Math.round(x / unit) * unit;
    if (this.valueAt(rounded) !== null) x = rounded;
    this.trace = x;
    if (x < v[0] || x > v[1]) this.pan((v[0] + v[1]) / 2 - x > 0 ? 40 : -40, 0);
    var y = this.valueAt(x);
    var parts = this.d.sections.filter(function (s) { return x > s.from && x < s.to; })
      .map(function (s) { return s.name; });
    this.readout.textContent = 'x = ' + num(x) + ', f(x) = ' + num(y) +
        (parts.length ? ': ' + parts.join(', ') : '');
    this.draw();
  };

  Explorer.prototype.draw = function () {
    var svg = this.svg, v = this.view, self = this;
    while (svg.firstChild) svg.removeChild(svg.firstChild);
    svg.setAttribute('data-view', v.join(' '));  // the frame shown, for the tests
    el('rect', {x: PLOT.x0, y: PLOT.y0, width: PLOT.x1 - PLOT.x0, height: PLOT.y1 - PLOT.y0,
                fill: 'white', stroke: '#888'}, svg);
    var grid = el('g', {stroke: '#ddd', 'stroke-width': '0.6'}, svg);
    var labels = el('g', {fill: 'black'}, svg);
    ticks(v[0], v[1], 10).forEach(function (t) {
      el('line', {x1: self.px(t), y1: PLOT.y0, x2: self.px(t), y2: PLOT.y1}, grid);
      el('text', {x: self.px(t), y: PLOT.y1 + 16, 'text-anchor': 'middle', 'class': 'tick-x'},
         labels).textContent = num(t);
    });
    ticks(v[2], v[3], 8).forEach(function (t) {
      el('line', {x1: PLOT.x0, y1: self.py(t), x2: PLOT.x1, y2: self.py(t)}, grid);
      el('text', {x: PLOT.x0 - 5, y: self.py(t) + 4, 'text-anchor': 'end'}, labels).textContent = num(t);
    });
    var inner = el('svg', {x: PLOT.x0, y: PLOT.y0, width: PLOT.x1 - PLOT.x0, height: PLOT.y1 - PLOT.y0,
                           viewBox: [PLOT.x0, PLOT.y0, PLOT.x1 - PLOT.x0, PLOT.y1 - PLOT.y0].join(' ')}, svg);
    var axes = el('g', {stroke: 'black', 'stroke-width': '1.2'}, inner);
    if (v[2] <= 0 && 0 <= v[3]) el('line', {x1: PLOT.x0, y1: this.py(0), x2: PLOT.x1, y2: this.py(0)}, axes);
    if (v[0] <= 0 && 0 <= v[1]) el('line', {x1: this.px(0), y1: PLOT.y0, x2: this.px(0), y2: PLOT.y1}, axes);
    var dashed = el('g', {stroke: 'black', 'stroke-dasharray': '7 4', fill: 'none'}, inner);
    this.d.asymptotes.forEach(function (a) {
      if (a.vertical) {
        el('line', {x1: self.px(a.x), y1: PLOT.y0, x2: self.px(a.x), y2: PLOT.y1}, dashed);
      } else {
        el('line', {x1: PLOT.x0, y1: self.py(a.m * v[0] + a.q), x2: PLOT.x1,
                    y2: self.py(a.m * v[1] + a.q)}, dashed);
      }
    });
    var far = 4 * (v[3] - v[2]);
    var curves = el('g', {stroke: 'black', 'stroke-width': '2', fill: 'none', 'stroke-linejoin': 'round'}, inner);
    this.d.curves.forEach(function (s) {
      var text = s.map(function (p) {
        var y = Math.max(v[2] - far, Math.min(v[3] + far, p[1]));
        return self.px(p[0]).toFixed(1) + ',' + self.py(y).toFixed(1);
      }).join(' ');
      if (text) el('polyline', {points: text, 'class': 'curve'}, curves);
    });
    this.d.points.forEach(function (p, i) {
      el('circle', {cx: self.px(p.x), cy: self.py(p.y), r: i === self.selected ? 6 : 4,
                    fill: p.filled ? 'black' : 'white', stroke: 'black', 'stroke-width': '1.5',
                    'class': 'point' + (i === self.selected ? ' selected' : ''),
                    'data-index': String(i)}, inner);
    });
    if (this.selected >= 0) {
      var chosen = this.d.points[this.selected];
      var tx = this.px(chosen.x) + 9, ty = this.py(chosen.y) - 9;
      var label = el('text', {x: tx, y: ty, 'class': 'chosen-label', 'text-anchor':
                              tx > PLOT.x1 - 150 ? 'end' : 'start'}, inner);
      if (tx > PLOT.x1 - 150) label.setAttribute('x', this.px(chosen.x) - 9);
      if (ty < PLOT.y0 + 20) label.setAttribute('y', this.py(chosen.y) + 20);
      label.textContent = chosen.label;
    }
    if (this.trace !== null) {
      var y = this.valueAt(this.trace);
      if (y !== null) {
        el('line', {x1: this.px(this.trace), y1: PLOT.y0, x2: this.px(this.trace), y2: PLOT.y1,
                    stroke: '#1a5fb4', 'stroke-dasharray': '2 3', 'class': 'cursor'}, inner);
        el('circle', {cx: this.px(this.trace), cy: this.py(y), r: 5, fill: 'none', stroke: '#1a5fb4',
                      'stroke-width': '2', 'class': 'cursor'}, inner);
      }
    }
    el('text', {x: PLOT.x1, y: PLOT.y1 + 32, 'text-anchor': 'end', 'font-style': 'italic'}, svg).textContent = 'x';
    el('text', {x: PLOT.x0 - 44, y: PLOT.y0 + 10, 'font-style': 'italic'}, svg).textContent = 'y';
  };

  // Every drawing of the report, now and whenever the page puts a report in: the page
  // may build a report a slice at a time, so a drawing is explored once the page has
  // added nothing for a moment (its curve and points all there).
  var QUIET_MILLISECONDS = 120;
  function explore(root) {
    (root.querySelectorAll ? root.querySelectorAll('svg.graph[data-frame]') : []).forEach(function (svg) {
      var figure = svg.closest('figure');
      if (!figure || figure.parentNode.classList.contains('explored')) return;
      try {
        new Explorer(figure, readDrawing(svg));
      } catch (e) {
        // A drawing without its data stays as it is, printed and on screen.
      }
    });
  }
  function start() {
    explore(document);
    var timer = null;
    new MutationObserver(function (changes) {
      var theirs = changes.some(function (c) {
        return !(c.target.closest && c.target.closest('.explorer'));
      });
      if (!theirs) return;
      clearTimeout(timer);
      timer = setTimeout(function () { explore(document); }, QUIET_MILLISECONDS);
    }).observe(document.body, {childList: true, subtree: true});
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
  window.curvatelGraphExplorer = {explore: explore};
})();
