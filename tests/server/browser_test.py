#!/usr/bin/env python3
"""The page in a real browser (headless Chromium through Selenium): fill the
form, submit, and find the CSV's time of the same run in the table; the
same without JavaScript; screenshots at desktop and phone widths.
Usage: browser_test.py PLANET_EVENTS_BINARY [SCREENSHOT_DIR]
Skips itself, saying why, where Chromium or its driver cannot start."""
import csv
import io
import os
import shutil
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_support import Server  # noqa: E402

BINARY = None
SHOTS = None
WHY_NOT = None

try:
    from selenium import webdriver
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support import expected_conditions
    from selenium.common.exceptions import StaleElementReferenceException
    from selenium.webdriver.support.ui import WebDriverWait
    from selenium.common.exceptions import WebDriverException
except ImportError as error:  # python3-selenium missing
    WHY_NOT = f"selenium cannot be imported ({error})"


def browser(javascript=True, width=1280, height=900, arguments=()):
    options = webdriver.ChromeOptions()
    for argument in arguments:
        options.add_argument(argument)
    options.add_argument("--headless=new")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    options.add_argument("--disable-dev-shm-usage")
    options.add_argument(f"--window-size={width},{height}")
    if not javascript:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    for path in ["/usr/bin/chromium", "/usr/bin/chromium-browser"]:
        if os.path.exists(path):
            options.binary_location = path
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    service = webdriver.ChromeService(executable_path=driver_path) if hasattr(webdriver, "ChromeService") \
        else webdriver.chrome.service.Service(executable_path=driver_path)
    return webdriver.Chrome(options=options, service=service)


def start_browser_or_skip(test, **kw):
    if WHY_NOT:
        test.skipTest(WHY_NOT)
    try:
        return browser(**kw)
    except Exception as error:  # no Chromium, no driver, or it cannot start here
        test.skipTest(f"headless Chromium cannot start here: {str(error).splitlines()[0]}")


FORM = {"place": "Bucharest, RO", "start": "2026-10-20", "days": "14"}
BODIES = ["mars", "sun"]
EVENTS = ["rise", "set"]


def fill(driver, form=FORM, bodies=BODIES, events=EVENTS, method="classic"):
    for name, value in form.items():
        field = driver.find_element(By.ID, name)
        field.clear()
        field.send_keys(value)
    for box in driver.find_elements(By.CSS_SELECTOR, "input[type=checkbox]"):
        wanted = box.get_attribute("value") in (bodies if box.get_attribute("name") == "planet" else events)
        if box.is_selected() != wanted:
            box.click()
    driver.find_element(By.ID, "method-" + method).click()
    driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()


class Page(unittest.TestCase):
    def csv_rows(self, server, form=FORM, bodies=BODIES, events=EVENTS, method="classic"):
        params = [(k, v) for k, v in form.items()] + [("planet", b) for b in bodies] + \
                 [("event", e) for e in events] + [("method", method), ("format", "csv")]
        status, _, body = server.get("/api/events?" + urllib.parse.urlencode(params))
        self.assertEqual(status, 200)
        return list(csv.DictReader(io.StringIO(body.decode())))

    def check_table(self, driver, server):
        WebDriverWait(driver, 30).until(expected_conditions.presence_of_element_located((By.CSS_SELECTOR,
                                                                                        "#results table")))
        headers = [th.text for th in driver.find_elements(By.CSS_SELECTOR, "#results thead th")]
        self.assertEqual(headers, ["Date", "UTC offset", "Mars rise", "Mars set", "Sun rise", "Sun set"])
        lines = driver.find_elements(By.CSS_SELECTOR, "#results tbody tr")
        self.assertEqual(len(lines), 14)
        rows = self.csv_rows(server)
        # The clocks go back on 25 October: the cells of that date and of the
        # ones around it against the CSV of the same run.
        for line in lines[4:7]:
            date = line.find_element(By.TAG_NAME, "th").text
            cells = [td.text for td in line.find_elements(By.TAG_NAME, "td")]
            for column, (body, event) in enumerate([(b, e) for b in BODIES for e in EVENTS], start=1):
                times = [r["local_time"] for r in rows if (r["date"], r["body"], r["event"]) == (date, body, event)]
                self.assertEqual(cells[column].split("\n"), times, (date, body, event))
        self.assertIn("*", lines[5].find_elements(By.TAG_NAME, "td")[0].text)  # 2026-10-25, the change
        links = {a.text: a.get_attribute("href") for a in driver.find_elements(By.CSS_SELECTOR, ".downloads a")}
        self.assertEqual(sorted(links), ["CSV", "Calendar (iCalendar)", "JSON", "SVG chart", "Text table"])
        self.assertIn("format=ics", links["Calendar (iCalendar)"])
        self.assertIn("start=2026-10-20", links["CSV"])
        chart = driver.find_element(By.CSS_SELECTOR, ".chart img")
        self.assertTrue(chart.get_attribute("alt"))
        self.assertTrue(driver.execute_script("return arguments[0].complete && arguments[0].naturalWidth > 0",
                                              chart))

    def every_control_has_a_label(self, driver):
        for field in driver.find_elements(By.CSS_SELECTOR, "input"):
            labelled = driver.execute_script("return arguments[0].labels.length", field)
            self.assertGreater(labelled, 0, field.get_attribute("id"))

    def test_the_form_with_javascript_and_screenshots(self):
        for width, height, name in [(1280, 900, "desktop"), (360, 740, "phone")]:
            with self.subTest(width=width):
                driver = start_browser_or_skip(self, width=width, height=height)
                try:
                    # A window is never narrower than the browser allows: the
                    # phone's width is the page's viewport, set as a device's.
                    size = lambda h: driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": h, "deviceScaleFactor": 1, "mobile": width < 500})
                    size(height)
                    with Server(BINARY) as server:
                        driver.get(server.base + "/")
                        self.every_control_has_a_label(driver)
                        # The place's name brings suggestions from the gazetteer.
                        driver.find_element(By.ID, "place").send_keys("Cluj")
                        WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                            "return [...document.querySelectorAll('#places option')].map(o => o.value)"
                            ".includes('Cluj-Napoca, Cluj, RO')"))
                        fill(driver)
                        self.check_table(driver, server)
                        # The results came without a reload, and the address says what was asked.
                        self.assertIn("start=2026-10-20", driver.current_url)
                        page_width = driver.execute_script("return document.documentElement.scrollWidth")
                        view = driver.execute_script("return document.documentElement.clientWidth")
                        self.assertEqual(view, width - (driver.execute_script(
                            "return window.innerWidth - document.documentElement.clientWidth")))
                        self.assertLessEqual(page_width, view, "the page scrolls sideways")
                        if SHOTS:
                            driver.save_screenshot(os.path.join(SHOTS, f"page-{name}.png"))
                            full = driver.execute_script("return document.documentElement.scrollHeight")
                            size(min(full, 6000))
                            driver.save_screenshot(os.path.join(SHOTS, f"page-{name}-full.png"))
                finally:
                    driver.quit()

    def test_the_form_without_javascript(self):
        driver = start_browser_or_skip(self, javascript=False)
        try:
            with Server(BINARY) as server:
                driver.get(server.base + "/")
                fill(driver)
                self.check_table(driver, server)
                # A bad field: the error is shown and marked on the field.
                driver.find_element(By.ID, "place").clear()
                driver.find_element(By.ID, "lat").send_keys("95N")
                driver.find_element(By.ID, "lon").send_keys("26.1E")
                driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
                WebDriverWait(driver, 30).until(
                    expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "[role=alert]")))
                summary = driver.find_element(By.ID, "problem-summary")
                self.assertEqual(summary.text, "Latitude: expected degrees from -90 to 90, or 0 to 90 with N or S "
                                               "(44.43N), got '95N'")
                # The same words beside the field.
                self.assertEqual(driver.find_element(By.ID, "problem").text, summary.text)
                self.assertEqual(driver.find_element(By.ID, "lat").get_attribute("aria-invalid"), "true")
                self.assertEqual(driver.find_element(By.ID, "lat").get_attribute("value"), "95N")
                if SHOTS:
                    driver.save_screenshot(os.path.join(SHOTS, "page-nojs-error.png"))
        finally:
            driver.quit()


    def test_the_twilights_height_and_air(self):
        # The accurate method's phenomena and the sky's fields, without
        # JavaScript: the cells are the CSV's of the same query.
        form = {"place": "Bucharest, RO", "start": "2027-06-20", "days": "3", "elevation": "1500",
                "pressure": "850", "temperature": "-5"}
        events = ["civil-dawn", "rise", "nautical-dusk", "lower-transit"]  # the boxes' order, the day's
        driver = start_browser_or_skip(self, javascript=False)
        try:
            with Server(BINARY) as server:
                driver.get(server.base + "/")
                fill(driver, form, ["sun"], events, "accurate")
                # A page still loading may answer "navigated" instead of "not found": wait on.
                WebDriverWait(driver, 30, ignored_exceptions=(WebDriverException,)).until(
                    expected_conditions.presence_of_element_located(
                    (By.CSS_SELECTOR, "#results table")))
                headers = [th.text for th in driver.find_elements(By.CSS_SELECTOR, "#results thead th")]
                self.assertEqual(headers[2:], ["Sun civil dawn", "Sun rise", "Sun nautical dusk",
                                               "Sun lower transit"])
                rows = self.csv_rows(server, form, ["sun"], events, "accurate")
                for line in driver.find_elements(By.CSS_SELECTOR, "#results tbody tr"):
                    date = line.find_element(By.TAG_NAME, "th").text
                    cells = [td.text for td in line.find_elements(By.TAG_NAME, "td")][1:]
                    self.assertEqual(cells, [r["local_time"] for r in rows if r["date"] == date])
                self.assertEqual(driver.find_element(By.ID, "elevation").get_attribute("value"), "1500")
                night = {a.text: a.get_attribute("href") for a in driver.find_elements(By.CSS_SELECTOR, ".tonight a")}
                self.assertIn("elevation=1500", night["its chart"])
                self.assertIn("start=2027-06-20", night["its chart"])
        finally:
            driver.quit()


def in_view(driver, element):
    """Whether the element lies wholly within the window."""
    return driver.execute_script(
        "const r = arguments[0].getBoundingClientRect();"
        "return r.top >= 0 && r.bottom <= window.innerHeight && r.height > 0", element)


def phone_or_desktop(driver, width, height):
    # A window is never narrower than the browser allows: the phone's width
    # is the page's viewport, set as a device's.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500})


SIZES = [(1280, 900, "desktop"), (360, 740, "phone")]


class NewUser(unittest.TestCase):
    """What a new user met: a classroom's plain http, results out of view,
    the command line's words, a phone."""

    def shot(self, driver, name):
        if SHOTS:
            driver.save_screenshot(os.path.join(SHOTS, name + ".png"))

    def test_on_plain_http_the_page_says_why_and_computes_for_no_site_it_was_not_given(self):
        # classroom.test is the loopback under another name: an insecure
        # origin, as a classroom's phones reach the page.
        for width, height, name in SIZES:
            with self.subTest(width=width):
                driver = start_browser_or_skip(self, arguments=["--host-resolver-rules=MAP classroom.test 127.0.0.1"])
                try:
                    phone_or_desktop(driver, width, height)
                    with Server(BINARY) as server:
                        driver.get(server.base.replace("127.0.0.1", "classroom.test") + "/")
                        self.assertFalse(driver.execute_script("return window.isSecureContext"))
                        self.assertFalse(driver.find_element(By.ID, "here").is_displayed())
                        why = driver.find_element(By.ID, "here-why")
                        self.assertTrue(why.is_displayed())
                        self.assertIn("plain http", why.text)
                        self.assertIn("Type your town", why.text)
                        self.shot(driver, f"classroom-{name}-form")
                        # No site typed: the page asks for one, beside the field, in view.
                        fill(driver, {"start": "2026-10-20", "days": "14"}, ["mars"], ["rise"])
                        problem = WebDriverWait(driver, 30).until(
                            expected_conditions.visibility_of_element_located((By.ID, "problem")))
                        self.assertIn("Place: none given", problem.text)
                        self.assertEqual(driver.find_elements(By.CSS_SELECTOR, "#results table"), [])
                        place = driver.find_element(By.ID, "place")
                        self.assertEqual(place.get_attribute("aria-invalid"), "true")
                        self.assertEqual(driver.execute_script("return document.activeElement.id"), "place")
                        self.assertTrue(in_view(driver, place) and in_view(driver, problem))
                        self.shot(driver, f"classroom-{name}-no-site")
                        # The town typed: the results, their heading at the top of the window.
                        place.send_keys("Wellington, NZ")
                        driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
                        heading = WebDriverWait(driver, 30).until(
                            expected_conditions.visibility_of_element_located((By.ID, "results-title")))
                        self.assertIn("Wellington", driver.find_element(By.CSS_SELECTOR, "#results p").text)
                        self.assertEqual(driver.find_elements(By.ID, "problem"), [])
                        top = driver.execute_script("return arguments[0].getBoundingClientRect().top", heading)
                        self.assertTrue(-1 <= top < height / 4, top)
                        self.shot(driver, f"classroom-{name}-results")
                finally:
                    driver.quit()

    def test_on_a_secure_origin_the_devices_place_fills_the_site_and_its_zone(self):
        driver = start_browser_or_skip(self)
        try:
            with Server(BINARY) as server:
                driver.get(server.base + "/")
                driver.execute_cdp_cmd("Browser.grantPermissions", {"origin": server.base, "permissions": ["geolocation"]})
                driver.execute_cdp_cmd("Emulation.setGeolocationOverride",
                                       {"latitude": -41.2866, "longitude": 174.7756, "accuracy": 10})
                driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": "Pacific/Auckland"})
                self.assertFalse(driver.find_element(By.ID, "here-why").is_displayed())
                driver.find_element(By.ID, "place").send_keys("Paris")
                driver.find_element(By.ID, "here").click()
                WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "lat").get_attribute("value"))
                values = {f: driver.find_element(By.ID, f).get_attribute("value") for f in ["lat", "lon", "tz", "place"]}
                self.assertEqual(values, {"lat": "-41.2866", "lon": "174.7756", "tz": "Pacific/Auckland", "place": ""})
        finally:
            driver.quit()

    def test_a_refusal_in_the_pages_words_beside_its_field_and_the_nearest_places_as_links(self):
        driver = start_browser_or_skip(self)
        try:
            phone_or_desktop(driver, 360, 740)
            with Server(BINARY) as server:
                driver.get(server.base + "/")
                fill(driver, {"place": "Bucharest, RO", "days": "a7"}, ["mars"], ["rise"])
                problem = WebDriverWait(driver, 30).until(
                    expected_conditions.visibility_of_element_located((By.ID, "problem")))
                self.assertEqual(problem.text, "Number of dates: 'a7' is not a whole number; 1 to 36,600")
                days = driver.find_element(By.ID, "days")
                self.assertEqual(problem.get_attribute("data-field"), "days")
                self.assertTrue(in_view(driver, days) and in_view(driver, problem))
                self.shot(driver, "phone-days-refused")
                # A place not found: its nearest names are links to the same query there.
                fill(driver, {"place": "Mnchen", "days": "7"}, ["mars"], ["rise"])
                # The page is replaced as the answer comes: an element read as it goes is looked up again.
                WebDriverWait(driver, 30, ignored_exceptions=[StaleElementReferenceException]).until(
                    lambda d: "Mnchen" in d.find_element(By.ID, "problem").text)
                problem = driver.find_element(By.ID, "problem")
                self.assertNotIn("--", problem.text)
                names = [a.text for a in problem.find_elements(By.TAG_NAME, "a")]
                self.assertIn("Aachen, North Rhine-Westphalia, Germany", names)
                self.shot(driver, "phone-place-not-found")
                problem.find_element(By.LINK_TEXT, "Aachen, North Rhine-Westphalia, Germany").click()
                WebDriverWait(driver, 30, ignored_exceptions=(WebDriverException,)).until(expected_conditions.presence_of_element_located(
                    (By.CSS_SELECTOR, "#results table")))
                self.assertIn("Aachen", driver.find_element(By.CSS_SELECTOR, "#results p").text)
                self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, "#results tbody tr")), 7)
        finally:
            driver.quit()

    def test_on_a_phone_the_table_says_it_scrolls_the_chart_is_legible_and_no_icon_is_missing(self):
        for width, height, name in SIZES:
            with self.subTest(width=width):
                driver = start_browser_or_skip(self)
                try:
                    phone_or_desktop(driver, width, height)
                    with Server(BINARY) as server:
                        driver.get(server.base + "/")
                        fill(driver)
                        WebDriverWait(driver, 30).until(expected_conditions.presence_of_element_located(
                            (By.CSS_SELECTOR, "#results table")))
                        hint = driver.find_element(By.ID, "scroll-hint")
                        self.assertEqual(hint.is_displayed(), width < 500)
                        chart = driver.find_element(By.CSS_SELECTOR, ".chart img")
                        WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                            "return arguments[0].complete && arguments[0].naturalWidth > 0", chart))
                        # The chart's words at least three quarters of their size on paper.
                        self.assertGreaterEqual(chart.size["width"], 0.75 * 1188 if width < 500 else 1000)
                        page_width = driver.execute_script("return document.documentElement.scrollWidth")
                        self.assertLessEqual(page_width, width, "the page scrolls sideways")
                        driver.execute_script("arguments[0].scrollIntoView({block: 'start'})", hint)
                        self.shot(driver, f"page-{name}-table-and-chart")
                        driver.execute_script("arguments[0].scrollIntoView({block: 'start'})", chart)
                        self.shot(driver, f"page-{name}-chart")
                    self.assertFalse([line for line in server.log if "favicon" in line], server.log)
                finally:
                    driver.quit()


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    if len(sys.argv) > 1:
        SHOTS = sys.argv.pop(1)
        os.makedirs(SHOTS, exist_ok=True)
    unittest.main(verbosity=2)
