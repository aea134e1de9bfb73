// With JavaScript: the results without a reload, and the device's zone and place.
(function () {
  var form = document.getElementById('query');
  var results = document.getElementById('results');
  if (!form || !window.fetch || !window.URLSearchParams || !window.DOMParser) return;
  function show(query, push) {
    results.setAttribute('aria-busy', 'true');
    fetch('/?' + query).then(function (r) { return r.text(); }).then(function (text) {
      var page = new DOMParser().parseFromString(text, 'text/html');
      var fresh = page.getElementById('results');
      results.innerHTML = fresh ? fresh.innerHTML : '';
      results.removeAttribute('aria-busy');
      form.querySelectorAll('[aria-invalid]').forEach(function (f) { f.removeAttribute('aria-invalid'); f.removeAttribute('aria-describedby'); });
      var bad = page.querySelector('#query [aria-invalid]');
      if (bad && document.getElementById(bad.id)) { document.getElementById(bad.id).setAttribute('aria-invalid', 'true'); document.getElementById(bad.id).setAttribute('aria-describedby', 'problem'); }
      if (push) history.pushState(null, '', '/?' + query);
      var first = results.querySelector('h2, [role=alert]');
      if (first) { first.tabIndex = -1; first.focus(); }
    }).catch(function () { form.submit(); });
  }
  form.addEventListener('submit', function (e) {
    e.preventDefault();
    show(new URLSearchParams(new FormData(form)).toString(), true);
  });
  window.addEventListener('popstate', function () { location.reload(); });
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
  var here = document.getElementById('here');
  here.hidden = false;
  here.addEventListener('click', function () {
    try { document.getElementById('tz').value = Intl.DateTimeFormat().resolvedOptions().timeZone || ''; } catch (e) {}
    document.getElementById('zone').value = '';
    if (!navigator.geolocation) return;
    navigator.geolocation.getCurrentPosition(function (p) {
      document.getElementById('lat').value = p.coords.latitude.toFixed(4);
      document.getElementById('lon').value = p.coords.longitude.toFixed(4);
      document.getElementById('place').value = '';
    });
  });
})();
