// With JavaScript: the results without a reload, brought into view; the
// device's zone and place where the browser shares it; suggestions of places.
(function () {
  var form = document.getElementById('query');
  var results = document.getElementById('results');
  if (!form || !window.fetch || !window.URLSearchParams || !window.DOMParser) return;

  // The hint that the table scrolls sideways, only where it does.
  function hintScrolling() {
    var wrap = results.querySelector('.table-wrap'), hint = document.getElementById('scroll-hint');
    if (wrap && hint) hint.hidden = wrap.scrollWidth <= wrap.clientWidth + 1;
  }

  // The refusal of the fresh page beside its field here, as the server put it.
  function markProblem(page) {
    form.querySelectorAll('.problem').forEach(function (p) { p.remove(); });
    form.querySelectorAll('[aria-invalid]').forEach(function (f) { f.removeAttribute('aria-invalid'); });
    form.querySelectorAll('[aria-describedby]').forEach(function (f) {
      var rest = f.getAttribute('aria-describedby').replace(/\bproblem\b\s*/, '');
      if (rest) f.setAttribute('aria-describedby', rest); else f.removeAttribute('aria-describedby');
    });
    var fresh = page.querySelector('#query .problem');
    if (!fresh) return null;
    var after = document.getElementById(fresh.dataset.after);
    var field = document.getElementById(fresh.dataset.field) || document.getElementById(fresh.dataset.field + '-set');
    if (!after || !field) return null;
    after.insertAdjacentElement('afterend', document.importNode(fresh, true));
    field.setAttribute('aria-invalid', 'true');
    var described = field.getAttribute('aria-describedby');
    field.setAttribute('aria-describedby', 'problem' + (described ? ' ' + described : ''));
    return field;
  }

  function show(query, push) {
    results.setAttribute('aria-busy', 'true');
    fetch('/?' + query).then(function (r) { return r.text(); }).then(function (text) {
      var page = new DOMParser().parseFromString(text, 'text/html');
      var fresh = page.getElementById('results');
      results.innerHTML = fresh ? fresh.innerHTML : '';
      results.removeAttribute('aria-busy');
      var field = markProblem(page);
      if (push) history.pushState(null, '', '/?' + query);
      hintScrolling();
      // Into view: the first bad field with its message, or the results'
      // heading at the top of the window (not at its bottom edge).
      if (field) {
        field.scrollIntoView({ block: 'center' });
        var input = field.matches('input') ? field : field.querySelector('input');
        if (input) input.focus({ preventScroll: true });
      } else {
        var first = results.querySelector('h2') || results;
        first.tabIndex = -1;
        first.scrollIntoView({ block: 'start' });
        first.focus({ preventScroll: true });
      }
    }).catch(function () { form.submit(); });
  }
  form.addEventListener('submit', function (e) {
    e.preventDefault();
    show(new URLSearchParams(new FormData(form)).toString(), true);
  });
  window.addEventListener('popstate', function () { location.reload(); });
  window.addEventListener('resize', hintScrolling);
  hintScrolling();

  // Suggestions of places as the name is typed.
  var place = document.getElementById('place'), list = document.getElementById('places'), timer = null, asked = '';
  place.addEventListener('input', function () {
    clearTimeout(timer);
    var text = place.value.trim();
    if (text.length < 2 || text === asked) return;
    timer = setTimeout(function () {
      asked = text;
      fetch('/api/places?q=' + encodeURIComponent(text)).then(function (r) { return r.json(); }).then(function (found) {
        if (asked !== text) return;
        list.textContent = '';
        (found.places || []).forEach(function (p) {
          var option = document.createElement('option');
          option.value = p.name + (p.state && p.state !== p.name ? ', ' + p.state : '') + ', ' + p.country_code;
          option.label = p.country + ' · ' + p.zone;
          list.appendChild(option);
        });
      }).catch(function () {});
    }, 200);
  });

  // The device's place: browsers share it only with a secure page (https,
  // or this computer itself). Elsewhere the page says so at once, and
  // nothing is filled in: the site stays the one the user types.
  var here = document.getElementById('here'), why = document.getElementById('here-why');
  function cannot(text) {
    why.textContent = text + ' Type your town in the Place field instead.';
    why.hidden = false;
  }
  if (!window.isSecureContext || !navigator.geolocation) {
    cannot(window.isSecureContext ? "This browser does not tell the device's place."
      : "This device's place cannot be used here: the page came over plain http, and browsers share a " +
        "device's place only with pages over https.");
    return;
  }
  here.hidden = false;
  here.addEventListener('click', function () {
    why.textContent = "Asking the device for its place…";
    why.hidden = false;
    navigator.geolocation.getCurrentPosition(function (p) {
      var lat = p.coords.latitude.toFixed(4), lon = p.coords.longitude.toFixed(4), zone = '';
      try { zone = Intl.DateTimeFormat().resolvedOptions().timeZone || ''; } catch (e) {}
      document.getElementById('lat').value = lat;
      document.getElementById('lon').value = lon;
      document.getElementById('place').value = '';
      document.getElementById('tz').value = zone;
      document.getElementById('zone').value = '';
      why.textContent = "The device's place: latitude " + lat + ', longitude ' + lon + (zone ? ', zone ' + zone : '') + '.';
    }, function (error) {
      cannot(error.code === 1 ? "The device was not allowed to tell its place."
        : "The device could not tell its place.");
    }, { timeout: 20000 });
  });
})();
