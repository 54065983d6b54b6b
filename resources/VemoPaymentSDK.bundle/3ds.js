// The 3-D Secure page's script. It reads the payment server's authentication answer from the
// page's JSON block, runs the access control server's page in an iframe (a challenge shown, a
// device-fingerprint method hidden), and answers the app through the page's own window:
// window.postMessage({name: "authenticationSuccess" | "authenticationError", body}, "*"), which
// the app's bridge forwards from the top frame only. Nothing in the answer is ever run as script:
// the target form is read with an inert parser and rebuilt from its action and hidden fields.
(function () {
  'use strict';

  var MAX_TIMEOUT_SECONDS = 3600;
  var FRAME_NAME = 'vemo-3ds-acs';
  var answered = false;
  var timer = null;

  function answer(name, body) {
    if (answered) return;
    answered = true;
    if (timer !== null) clearTimeout(timer);
    window.postMessage({ name: name, body: body }, '*');
  }

  function fail(text) {
    answer('authenticationError', String(text));
  }

  function isObject(value) {
    return value !== null && typeof value === 'object' && !Array.isArray(value);
  }

  window.addEventListener('error', function () {
    fail('page error');
  });

  function readInstruction() {
    var block = document.getElementById('vemo-3ds-instruction');
    if (!block) return null;
    try {
      var parsed = JSON.parse(block.textContent);
      return isObject(parsed) ? parsed : null;
    } catch (e) {
      return null;
    }
  }

  // The first form of the target's HTML: an https action and its named fields, nothing else.
  function readTargetForm(html) {
    if (typeof html !== 'string' || html.length > 65536) return null;
    var parsed = new DOMParser().parseFromString(html, 'text/html');
    var source = parsed.querySelector('form');
    if (!source) return null;
    var action;
    try {
      action = new URL(source.getAttribute('action') || '');
    } catch (e) {
      return null;
    }
    if (action.protocol !== 'https:') return null;
    var method = String(source.getAttribute('method') || 'POST').toUpperCase() === 'GET' ? 'GET' : 'POST';
    var fields = [];
    var inputs = source.querySelectorAll('input[name]');
    for (var i = 0; i < inputs.length && i < 64; i++) {
      fields.push({ name: String(inputs[i].getAttribute('name')), value: String(inputs[i].getAttribute('value') || '') });
    }
    return { action: action.href, origin: action.origin, method: method, fields: fields };
  }

  function run() {
    var instruction = readInstruction();
    var value = instruction && instruction.value;
    if (!isObject(value)) return fail('malformed instruction');
    var target = value.target;
    if (!isObject(target)) return fail('malformed instruction: no target');
    var name = typeof value.name === 'string' ? value.name : value.instructionType;
    if (typeof name !== 'string' || name.length === 0 || name.length > 64) return fail('malformed instruction: no name');
    var timeout = value.timeout;
    if (typeof timeout !== 'number' || !isFinite(timeout) || timeout <= 0 || timeout > MAX_TIMEOUT_SECONDS) {
      return fail('malformed instruction: bad timeout');
    }
    var form = readTargetForm(target.html);
    if (!form) return fail('malformed instruction: no target form');
    var hidden = target.visible !== true;

    var frame = document.createElement('iframe');
    frame.name = FRAME_NAME;
    frame.setAttribute('sandbox', 'allow-forms allow-scripts allow-same-origin');
    frame.setAttribute('referrerpolicy', 'no-referrer');
    if (hidden) frame.className = 'vemo-3ds-hidden';
    document.getElementById('vemo-3ds-frame').appendChild(frame);

    window.addEventListener('message', function (event) {
      if (event.source !== frame.contentWindow || event.origin !== form.origin) return;
      var data = event.data;
      if (!isObject(data) || data.type !== 'vemo-acs') return;
      if (data.status === 'SUCCESS' && isObject(data.result)) return answer('authenticationSuccess', data.result);
      if (data.status === 'CANCELLED') return fail('cancelled');
      return fail('authentication failed');
    });

    timer = setTimeout(function () {
      if (hidden) return answer('authenticationSuccess', { name: name, value: 'TIMEOUT' });
      fail('timeout');
    }, timeout * 1000);

    var submit = document.createElement('form');
    submit.className = 'vemo-3ds-hidden';
    submit.method = form.method;
    submit.action = form.action;
    submit.target = FRAME_NAME;
    form.fields.forEach(function (field) {
      var input = document.createElement('input');
      input.type = 'hidden';
      input.name = field.name;
      input.value = field.value;
      submit.appendChild(input);
    });
    document.body.appendChild(submit);
    submit.submit();
  }

  try {
    run();
  } catch (e) {
    fail('page error');
  }
})();
