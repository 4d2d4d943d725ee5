// Draws each tune's roadmap as SVG from the analysis data the page carries,
// when the tune comes into view, and follows the controls: what to show, the
// key to transpose the chord names to, and the bars per row.
(function () {
  'use strict';

  const SVG = 'http://www.w3.org/2000/svg';
  // A tune's data stands in its card, and is read when it is first drawn; the
  // explanations of the labels, which the tunes share, stand before the script.
  const tuneOf = (card) => card.tune || (card.tune = JSON.parse(card.querySelector('script.tune-data').textContent));
  const EXPLANATIONS = JSON.parse(document.getElementById('explanations').textContent);

  // ---- Notes, keys, colours ----

  const LETTERS = 'CDEFGAB';
  const NATURAL = [0, 2, 4, 5, 7, 9, 11];
  const LETTER_FIFTHS = [0, 2, 4, -1, 1, 3, 5];  // C D E F G A B on the circle of fifths

  function parseNote(text) {
    const match = /^([A-G])(#*|b*)$/.exec(text);
    if (!match) return null;
    const sign = match[2].startsWith('#') ? 1 : -1;
    return { letter: LETTERS.indexOf(match[1]), alter: sign * match[2].length };
  }
  const mod = (n, m) => ((n % m) + m) % m;
  const pitchOf = (note) => mod(NATURAL[note.letter] + note.alter, 12);
  const noteName = (note) => LETTERS[note.letter] + (note.alter > 0 ? '#' : 'b').repeat(Math.abs(note.alter));

  function parseKey(text) {
    const match = /^([A-G](?:#|b)?)(m?)$/.exec(text || '');
    const tonic = match && parseNote(match[1]);
    return tonic ? { tonic, minor: match[2] === 'm' } : null;
  }
  // The place of the key's signature on the circle of fifths: C and Am 0,
  // G and Em 1, F and Dm -1.
  const fifthsOf = (key) => LETTER_FIFTHS[key.tonic.letter] + 7 * key.tonic.alter - (key.minor ? 3 : 0);

  // Neighbouring keys on the circle of fifths get neighbouring hues; a minor
  // key shares its relative major's hue, darker.
  function keyColours(key) {
    const hue = mod(fifthsOf(key) * 30 + 200, 360);
    return key.minor
      ? { band: `hsl(${hue},55%,82%)`, ink: `hsl(${hue},70%,22%)` }
      : { band: `hsl(${hue},75%,91%)`, ink: `hsl(${hue},70%,26%)` };
  }
  const UNKNOWN_KEY_COLOURS = { band: '#eeeeee', ink: '#333333' };

  // ---- Transposing: keys and chords as musicians write them ----

  // A note's place on the circle of fifths (C 0, G 1, F -1, F# 6, Fb -8),
  // and the note at a place.
  const noteFifths = (note) => LETTER_FIFTHS[note.letter] + 7 * note.alter;
  function noteAtFifths(fifths) {
    const letter = LETTER_FIFTHS.indexOf(mod(fifths + 1, 7) - 1);
    return { letter, alter: (fifths - LETTER_FIFTHS[letter]) / 7 };
  }

  // The key with the signature given (in sharps, flats below zero), written
  // with at most six sharps or flats: E major, never Fb major; C#m, never
  // Dbm. Of the two keys with six, F# and Gb major or D#m and Ebm, the one
  // nearer the tune's own key on the circle of fifths: Gb in a tune in a flat
  // key, F# in a tune in a sharp one, and in C as the signature has it.
  function usualKey(signature, minor, tuneSignature) {
    let fifths = mod(signature + 6, 12) - 6;
    if (fifths === -6 && (tuneSignature > 0 || (tuneSignature === 0 && signature > 0))) fifths = 6;
    return { tonic: noteAtFifths(fifths + (minor ? 3 : 0)), minor };
  }

  // The note that stands to the tonic `to` as the note stands to the tonic
  // `from`: as many letters up and as many semitones. Where that letter would
  // need a double sharp or flat, the note is written as a natural or with one
  // sharp or flat, as the double one leans (Fx as G, Cbb as Bb).
  function moveNote(note, from, to) {
    const letter = (to.letter + mod(note.letter - from.letter, 7)) % 7;
    const pitch = mod(pitchOf(to) + pitchOf(note) - pitchOf(from), 12);
    const alter = mod(pitch - NATURAL[letter] + 6, 12) - 6;
    if (Math.abs(alter) <= 1) return { letter, alter };
    const natural = NATURAL.indexOf(pitch);
    if (natural >= 0) return { letter: natural, alter: 0 };
    const sign = Math.sign(alter);
    return { letter: NATURAL.indexOf(mod(pitch - sign, 12)), alter: sign };
  }

  // A chord symbol with its root and bass moved; its suffix, whatever it
  // is, kept.
  const SYMBOL = /^([A-G](?:#|b)?)(.*?)(?:\/([A-G](?:#|b)?))?$/;
  function moveSymbol(symbol, from, to) {
    const match = SYMBOL.exec(symbol);
    if (!match) return symbol;
    const moved = (text) => noteName(moveNote(parseNote(text), from, to));
    return moved(match[1]) + match[2] + (match[3] ? '/' + moved(match[3]) : '');
  }

  const keyName = (key) => noteName(key.tonic) + (key.minor ? 'm' : '');

  // A tune's key moved to the tonic chosen: on that tonic as chosen, unless
  // it would need more than six sharps or flats (a minor tune moved to Db is
  // in C#m).
  function movedTuneKey(home, tonic) {
    const signature = noteFifths(tonic) - (home.minor ? 3 : 0);
    return usualKey(signature, home.minor, signature);
  }

  // The tune moved to the tonic chosen: its key, each region's key, each
  // written chord's name, or nothing when the tune names no key. Each
  // region's key moves with the tune's, written as a usual key; each chord is
  // spelled from its region's tonic, and a chord outside any region with a
  // key from the tune's.
  function transposition(tune, tonicName) {
    const home = parseKey(tune.key) || (tune.regions.length ? parseKey(tune.regions[0][0]) : null);
    const tonic = parseNote(tonicName);
    if (!home || !tonic) return null;
    const key = movedTuneKey(home, tonic);
    const tuneSignature = fifthsOf(key);
    const shift = noteFifths(key.tonic) - noteFifths(home.tonic);
    const regions = tune.regions.map(([name]) => {
      const written = parseKey(name);
      return written && { written, moved: usualKey(fifthsOf(written) + shift, written.minor, tuneSignature) };
    });
    const written = tune.written.map((w) => {
      const chord = tune.chords[w[4]];
      const region = chord && regions[chord[2]];
      const [from, to] = region ? [region.written.tonic, region.moved.tonic] : [home.tonic, key.tonic];
      return moveSymbol(tune.symbols[w[3]], from, to);
    });
    return {
      key: keyName(key),
      regions: tune.regions.map(([name], r) => (regions[r] ? keyName(regions[r].moved) : name)),
      written,
    };
  }

  // ---- What a label says, in words ----

  const keyWords = (name) => {
    const key = parseKey(name);
    return key ? noteName(key.tonic) + (key.minor ? ' minor' : ' major') : name;
  };

  // "A7: a dominant seventh chord, the dominant of the II of C major,
  // resolving to Dm7": the chord's name, then its explanation with the names
  // shown put in place.
  function explain(chordName, explanation, names) {
    return chordName + ': ' + explanation.replace(/\{(key|target|passing)\}/g, (_, name) => names[name]);
  }

  // ---- Layout ----

  const WIDTH = 1000;
  const GUTTER = 26;
  const RIGHT = WIDTH - 2;
  const FONTS = {
    chord: { family: 'sans-serif', size: 16, weight: '600' },
    label: { family: 'sans-serif', size: 13, weight: '400' },
    key: { family: 'sans-serif', size: 12, weight: '700' },
    small: { family: 'sans-serif', size: 10, weight: '400' },
    section: { family: 'sans-serif', size: 15, weight: '700' },
  };
  const GROUP_WORDS = {
    turnaround: 'turnaround', 'ii-v': 'II\u2013V', 'dominant-chain': 'chain of dominants', 'passing-chord': 'passing chord',
  };

  const context = document.createElement('canvas').getContext('2d');
  const widths = new Map();
  function textWidth(text, font) {
    const id = font.size + font.weight + '|' + text;
    let width = widths.get(id);
    if (width === undefined) {
      context.font = `${font.weight} ${font.size}px ${font.family}`;
      width = context.measureText(text).width;
      widths.set(id, width);
    }
    return width;
  }

  // The vertical places within a row, for what is shown.
  function lanes(show) {
    const names = show !== 'labels';
    const labels = show !== 'chords';
    const top = 52;  // where arrows land
    const nameY = top + 14;
    const labelY = names ? nameY + 20 : top + 14;
    const bottom = (labels ? labelY : nameY) + 5;
    return { names, labels, top, nameY, labelY, bottom, bracket: bottom + 2, group: bottom + 16, height: bottom + 32 };
  }

  // The shown bars of a tune, each with its first and last written chord,
  // cut into rows: a row holds up to perRow bars and a section starts a row.
  function rowsOf(tune, perRow) {
    const sectionStarts = new Map();
    let bar = 0;
    for (const [count, letter] of tune.sections) {
      if (!sectionStarts.has(bar)) sectionStarts.set(bar, letter);
      bar += count;
    }
    const rows = [];
    let row = null;
    tune.written.forEach((chord, index) => {
      const last = row && row.bars[row.bars.length - 1];
      if (last && last.bar === chord[0]) {
        last.last = index;
        return;
      }
      const letter = sectionStarts.get(chord[0]);
      if (!row || row.bars.length === perRow || (letter !== undefined && row.bars.length > 0)) {
        row = { bars: [], letter };
        rows.push(row);
      }
      row.bars.push({ bar: chord[0], first: index, last: index });
    });
    return rows;
  }

  // Where each written chord stands: its row and its slot [x0, x1], in
  // proportion to its beats (a chord of no beats gets half a beat's room).
  function slotsOf(tune, rows, perRow) {
    const barWidth = (RIGHT - GUTTER) / perRow;
    const slots = new Array(tune.written.length);
    rows.forEach((row, r) => {
      row.bars.forEach((bar, column) => {
        const weight = (i) => tune.written[i][2] > 0 ? tune.written[i][2] : 0.5;
        let total = 0;
        for (let i = bar.first; i <= bar.last; ++i) total += weight(i);
        let x = GUTTER + column * barWidth;
        for (let i = bar.first; i <= bar.last; ++i) {
          const width = (barWidth * weight(i)) / total;
          slots[i] = { row: r, x0: x, x1: x + width };
          x += width;
        }
      });
    });
    return slots;
  }

  // ---- Drawing ----

  function element(name, attributes, text) {
    const node = document.createElementNS(SVG, name);
    for (const key in attributes) node.setAttribute(key, attributes[key]);
    if (text !== undefined) node.textContent = text;
    return node;
  }
  const round = (x) => Math.round(x * 10) / 10;

  // A text fitted into the room it has: squeezed when it is wider.
  function fittedText(text, font, x, y, room, attributes) {
    const width = textWidth(text, font);
    const node = element('text', Object.assign({
      x: round(x), y: round(y), 'font-size': font.size, 'font-weight': font.weight,
    }, attributes), text);
    if (width > room) {
      node.setAttribute('textLength', round(Math.max(room, 1)));
      node.setAttribute('lengthAdjust', 'spacingAndGlyphs');
    }
    return { node, width: Math.min(width, Math.max(room, 1)) };
  }

  function settingsFromControls() {
    return {
      show: document.getElementById('show').value,
      key: document.getElementById('transpose').value,
      perRow: Number(document.getElementById('bars-per-row').value),
    };
  }
  let settings = settingsFromControls();
  let version = 1;

  function draw(card) {
    const tune = tuneOf(card);
    const svg = card.querySelector('svg.roadmap');
    const lane = lanes(settings.show);
    const rows = rowsOf(tune, settings.perRow);
    const slots = slotsOf(tune, rows, settings.perRow);
    const rowTop = (r) => r * lane.height + 2;

    // The chord and key names as shown, transposed or as written.
    const moved = transposition(tune, settings.key);
    const writtenNames = moved ? moved.written : tune.written.map((w) => tune.symbols[w[3]]);
    const keyNames = moved ? moved.regions : tune.regions.map((r) => r[0]);

    // Each analysed chord's first and last written chord.
    const lastWritten = tune.chords.map((c) => c[0]);
    tune.written.forEach((w, i) => { if (w[4] < lastWritten.length) lastWritten[w[4]] = Math.max(lastWritten[w[4]], i); });
    const chordName = (c) => writtenNames[tune.chords[c][0]];

    const layers = { bands: element('g', {}), bars: element('g', { stroke: '#8a8a90', 'stroke-width': 1 }),
      keys: element('g', { 'font-size': FONTS.key.size, 'font-weight': FONTS.key.weight }), texts: element('g', {}),
      brackets: element('g', { fill: 'none', stroke: '#333', 'stroke-width': 1.3 }), groups: element('g', {}),
      arrows: element('g', {}) };

    // Key regions: a band per row they cross, the key named where it starts
    // and, in brackets, where it carries on into a new row.
    tune.regions.forEach(([name, first, last], r) => {
      const key = parseKey(name);
      const colours = key ? keyColours(key) : UNKNOWN_KEY_COLOURS;
      const from = slots[tune.chords[first][0]];
      const to = slots[lastWritten[last]];
      for (let row = from.row; row <= to.row; ++row) {
        const x0 = row === from.row ? from.x0 : GUTTER;
        const x1 = row === to.row ? to.x1 : rowEnd(row);
        const y = rowTop(row);
        layers.bands.appendChild(element('rect', {
          class: 'band', 'data-region': r, x: round(x0), y: y + 2, width: round(x1 - x0), height: lane.bottom - 2,
          fill: colours.band,
        }));
        const text = row === from.row ? keyNames[r] + ':' : '(' + keyNames[r] + ')';
        layers.keys.appendChild(fittedText(text, FONTS.key, x0 + 3, y + 15, x1 - x0 - 5,
          { class: 'key-name', 'data-region': r, fill: colours.ink }).node);
      }
    });

    function rowEnd(row) {
      return GUTTER + (rows[row].bars.length * (RIGHT - GUTTER)) / settings.perRow;
    }

    // Bar lines and section letters.
    rows.forEach((row, r) => {
      const y = rowTop(r);
      for (const bar of row.bars) {
        const x = round(slots[bar.first].x0);
        layers.bars.appendChild(element('line', { x1: x, x2: x, y1: y + lane.top - 4, y2: y + lane.bottom }));
      }
      const end = round(rowEnd(r));
      layers.bars.appendChild(element('line', { x1: end, x2: end, y1: y + lane.top - 4, y2: y + lane.bottom }));
      if (row.letter) {
        // An imported label may be a word ("Intro"): squeezed into the margin.
        layers.texts.appendChild(fittedText(row.letter, FONTS.section, 4, y + lane.nameY, GUTTER - 6,
          { class: 'section', fill: '#444' }).node);
      }
    });

    // Chord names, one per written chord, and each analysed chord's label
    // under its first one; anchors hold where arrows and brackets meet them.
    const anchors = new Array(tune.chords.length);
    tune.written.forEach((w, i) => {
      const slot = slots[i];
      if (lane.names) {
        const fitted = fittedText(writtenNames[i], FONTS.chord, slot.x0 + 3, rowTop(slot.row) + lane.nameY,
          slot.x1 - slot.x0 - 6, { class: 'chord', 'data-written': i, 'data-chord': w[4], fill: '#111' });
        layers.texts.appendChild(fitted.node);
        if (tune.chords[w[4]] && tune.chords[w[4]][0] === i) {
          anchors[w[4]] = { row: slot.row, x: slot.x0 + 3 + fitted.width / 2 };
        }
      }
    });
    tune.chords.forEach((chord, c) => {
      const first = slots[chord[0]];
      if (!anchors[c]) anchors[c] = { row: first.row, x: first.x0 + 3 };
      if (!lane.labels || chord[1] === '') return;
      let end = first;
      for (let i = chord[0] + 1; i <= lastWritten[c] && slots[i].row === first.row; ++i) end = slots[i];
      const names = {
        key: keyWords(keyNames[chord[2]]),
        target: chord.length > 4 ? chordName(chord[5]) : '',
        passing: chord.length > 6 ? chordName(chord[6]) : '',
      };
      const fitted = fittedText(chord[1], FONTS.label, first.x0 + 3, rowTop(first.row) + lane.labelY,
        end.x1 - first.x0 - 6, {
          class: 'label', 'data-chord': c, tabindex: 0, fill: '#1b1b1b',
          'aria-label': explain(chordName(c), EXPLANATIONS[chord[3]], names),
        });
      layers.texts.appendChild(fitted.node);
      if (!lane.names) anchors[c].x = first.x0 + 3 + fitted.width / 2;
    });

    // Pieces of a line from one anchor to another, one per row it crosses,
    // each given as [x0, x1, row].
    function pieces(from, to) {
      const list = [];
      for (let row = from.row; row <= to.row; ++row) {
        list.push([row === from.row ? from.x : GUTTER, row === to.row ? to.x : rowEnd(row), row]);
      }
      return list;
    }

    // II-V brackets under the pair: solid when the II lies a fifth above
    // the V, dotted when a semitone; other groups as lines beneath.
    const depth = new Array(tune.chords.length).fill(0);
    tune.groups.forEach(([kind, first, last, style]) => {
      const from = anchors[first];
      const to = anchors[last];
      if (kind === 'ii-v') {
        const path = pieces(from, to).map(([x0, x1, row]) => {
          const y = rowTop(row) + lane.bracket;
          const left = row === from.row ? `M${round(x0 - 3)} ${y}L${round(x0)} ${y + 6}` : `M${round(x0)} ${y + 6}`;
          const right = row === to.row ? `L${round(x1)} ${y + 6}L${round(x1 + 3)} ${y}` : `L${round(x1)} ${y + 6}`;
          return left + right;
        }).join('');
        layers.brackets.appendChild(element('path', Object.assign({
          class: 'bracket', 'data-first': first, 'data-last': last, d: path,
        }, style === 'dotted' ? { 'stroke-dasharray': '2 2.5' } : {})));
        return;
      }
      const level = depth[first];
      for (let c = first; c <= last; ++c) depth[c] = Math.max(depth[c], level + 1);
      const start = { row: slots[tune.chords[first][0]].row, x: slots[tune.chords[first][0]].x0 + 2 };
      const end = { row: slots[lastWritten[last]].row, x: slots[lastWritten[last]].x1 - 2 };
      const group = element('g', { class: 'group', 'data-kind': GROUP_WORDS[kind], 'data-first': first, 'data-last': last });
      pieces(start, end).forEach(([x0, x1, row], p) => {
        const y = rowTop(row) + lane.group + 5 * Math.min(level, 2);
        group.appendChild(element('path', { d: `M${round(x0)} ${y - 3}V${y}H${round(x1)}V${y - 3}`, fill: 'none',
          stroke: '#777', 'stroke-width': 1 }));
        if (p === 0 && level === 0) {
          group.appendChild(fittedText(GROUP_WORDS[kind], FONTS.small, x0 + 3, y + 10, x1 - x0 - 4,
            { fill: '#666' }).node);
        }
      });
      layers.groups.appendChild(group);
    });

    // Arrows: curves above the chord names, from a dominant to its target,
    // solid for a fall of a fifth, dashed for a tritone substitute, through
    // the passing chord when there is one; continued across row ends.
    function curve(from, to, style, head, group) {
      const list = pieces(from, to);
      list.forEach(([x0, x1, row], p) => {
        const y = rowTop(row) + lane.top;
        const startY = row === from.row ? y : y - 14;
        const endY = row === to.row ? y : y - 14;
        const rise = Math.min(32, 12 + (x1 - x0) * 0.15);
        const cx = (x0 + x1) / 2;
        const cy = Math.min(startY, endY) - rise;
        group.appendChild(element('path', Object.assign({
          class: 'stem', d: `M${round(x0)} ${startY}Q${round(cx)} ${round(cy)} ${round(x1)} ${endY}`,
          fill: 'none', stroke: '#222', 'stroke-width': 1.4,
        }, style)));
        if (head && p === list.length - 1) {
          const dx = x1 - cx;
          const dy = endY - cy;
          const length = Math.hypot(dx, dy) || 1;
          const ux = dx / length;
          const uy = dy / length;
          const bx = x1 - 7 * ux;
          const by = endY - 7 * uy;
          group.appendChild(element('path', {
            class: 'head', fill: '#222',
            d: `M${round(x1)} ${endY}L${round(bx - 3.5 * uy)} ${round(by + 3.5 * ux)}L${round(bx + 3.5 * uy)} ${round(by - 3.5 * ux)}Z`,
          }));
        }
      });
    }
    tune.chords.forEach((chord, c) => {
      if (chord.length <= 4) return;
      const [kind, targetChord, passing] = chord.slice(4);
      const group = element('g', { class: 'arrow', 'data-kind': kind, 'data-from': c, 'data-to': targetChord });
      const from = anchors[c];
      const to = anchors[targetChord];
      if (kind === 'passing') {
        group.setAttribute('data-through', passing);
        curve(from, anchors[passing], {}, false, group);
        curve(anchors[passing], to, { 'stroke-dasharray': '1.5 3' }, true, group);
      } else {
        curve(from, to, kind === 'subresolve' ? { 'stroke-dasharray': '5 3' } : {}, true, group);
      }
      layers.arrows.appendChild(group);
    });

    const height = Math.max(1, rows.length) * lane.height + 4;
    svg.textContent = '';
    svg.setAttribute('viewBox', `0 0 ${WIDTH} ${height}`);
    svg.setAttribute('width', WIDTH);
    svg.setAttribute('height', height);
    svg.setAttribute('font-family', FONTS.chord.family);
    svg.appendChild(element('rect', { x: 0, y: 0, width: WIDTH, height, fill: '#fff' }));
    for (const layer of Object.values(layers)) svg.appendChild(layer);
    card.drawnVersion = version;
    if (!performance.getEntriesByName('first-tune-drawn').length) performance.mark('first-tune-drawn');
  }

  // ---- Drawing on demand, controls ----

  // Tunes are drawn as they come near the screen and let go when they are far
  // from it, so that the page stays small and quick with thousands of tunes.
  // While printing every tune is kept: the print layout moves the cards, and
  // letting one go then would leave it blank on paper.
  const near = new Set();
  let printing = false;
  const observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      const card = entry.target;
      if (entry.isIntersecting) {
        near.add(card);
        if (card.drawnVersion !== version) draw(card);
      } else {
        near.delete(card);
        if (card.drawnVersion && !printing) {
          card.querySelector('svg.roadmap').textContent = '';
          card.drawnVersion = 0;
        }
      }
    }
  }, { rootMargin: '1000px 0px' });
  // The page's first tune is drawn as soon as it is read, before the rest of
  // a long playlist; the others as they come near the screen.
  window.drawRoadmap = draw;
  document.addEventListener('DOMContentLoaded', () => {
    const cards = Array.from(document.querySelectorAll('main > section.tune:not(.failed)'));
    for (const card of cards) observer.observe(card);
    window.addEventListener('beforeprint', () => {
      printing = true;
      for (const card of cards) if (card.drawnVersion !== version) draw(card);
    });
    window.addEventListener('afterprint', () => { printing = false; });
  });

  // The tunes' keys in their headers and in the contents, as written or
  // transposed.
  function showTuneKeys() {
    const tonic = parseNote(settings.key);
    for (const shown of document.querySelectorAll('.tune-key')) {
      if (shown.dataset.written === undefined) shown.dataset.written = shown.textContent;
      const home = parseKey(shown.dataset.written);
      shown.textContent = home && tonic ? keyName(movedTuneKey(home, tonic)) : shown.dataset.written;
    }
  }

  document.getElementById('controls').addEventListener('change', () => {
    settings = settingsFromControls();
    showTuneKeys();
    ++version;
    for (const card of near) draw(card);
  });

  // The legend: the colours of the keys, around the circle of fifths.
  const legend = document.getElementById('legend');
  legend.appendChild(Object.assign(document.createElement('span'), { className: 'caption', textContent: 'Keys:' }));
  const CIRCLE = ['Db', 'Ab', 'Eb', 'Bb', 'F', 'C', 'G', 'D', 'A', 'E', 'B', 'F#'];
  const RELATIVE_MINORS = ['Bbm', 'Fm', 'Cm', 'Gm', 'Dm', 'Am', 'Em', 'Bm', 'F#m', 'C#m', 'G#m', 'D#m'];
  for (const name of CIRCLE.concat(RELATIVE_MINORS)) {
    const colours = keyColours(parseKey(name));
    const chip = document.createElement('span');
    chip.textContent = name;
    chip.style.background = colours.band;
    chip.style.color = colours.ink;
    legend.appendChild(chip);
  }

  // The contents beside a playlist start under the controls.
  const header = document.querySelector('body > header');
  const keepHeaderHeight = () =>
    document.documentElement.style.setProperty('--header-height', header.offsetHeight + 'px');
  keepHeaderHeight();
  window.addEventListener('resize', keepHeaderHeight);

  // Explanations of labels, on hovering or focusing one.
  const explanation = document.getElementById('explanation');
  function showExplanation(event) {
    const label = event.target.closest && event.target.closest('text.label');
    if (!label) return;
    const box = label.getBoundingClientRect();
    explanation.textContent = label.getAttribute('aria-label');
    explanation.hidden = false;
    explanation.style.left = `${box.left + window.scrollX}px`;
    explanation.style.top = `${box.bottom + window.scrollY + 4}px`;
  }
  function hideExplanation(event) {
    if (event.target.closest && event.target.closest('text.label')) explanation.hidden = true;
  }
  document.addEventListener('mouseover', showExplanation);
  document.addEventListener('focusin', showExplanation);
  document.addEventListener('mouseout', hideExplanation);
  document.addEventListener('focusout', hideExplanation);

  // Saving a tune's drawing as an SVG file.
  document.addEventListener('click', (event) => {
    const button = event.target.closest('button.save');
    if (!button) return;
    const card = button.closest('section.tune');
    if (card.drawnVersion !== version) draw(card);
    const copy = card.querySelector('svg.roadmap').cloneNode(true);
    copy.setAttribute('xmlns', SVG);
    copy.removeAttribute('class');
    const title = card.querySelector('h2').textContent;
    copy.insertBefore(element('title', {}, title), copy.firstChild);
    const text = '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(copy) + '\n';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    link.download = (title.replace(/[^\p{L}\p{N}]+/gu, '-').replace(/^-|-$/g, '').toLowerCase() || 'roadmap') + '.svg';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });

  // Searching the table of contents by title, key (as shown) and style.
  const search = document.getElementById('search');
  if (search) {
    const found = document.getElementById('found');
    let entries = null;
    let cards = null;
    search.addEventListener('input', () => {
      if (!entries) {
        entries = Array.from(document.querySelectorAll('#contents > li'));
        cards = Array.from(document.querySelectorAll('main > section.tune'));
      }
      const words = search.value.toLowerCase().split(/\s+/).filter(Boolean);
      let count = 0;
      entries.forEach((entry, i) => {
        const text = entry.textContent.toLowerCase();
        const match = words.every((word) => text.includes(word));
        entry.hidden = !match;
        cards[i].hidden = !match;
        if (match) ++count;
      });
      found.textContent = words.length ? `${count} of ${entries.length}` : '';
    });
  }
})();
