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
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError as error:  # python3-selenium missing
    WHY_NOT = f"selenium cannot be imported ({error})"


def browser(javascript=True, width=1280, height=900):
    options = webdriver.ChromeOptions()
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
                alert = WebDriverWait(driver, 30).until(
                    expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "[role=alert]")))
                self.assertEqual(alert.text, "--lat: expected degrees from -90 to 90, or 0 to 90 with N or S "
                                             "(44.43N), got '95N'")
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
                WebDriverWait(driver, 30).until(expected_conditions.presence_of_element_located(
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


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    if len(sys.argv) > 1:
        SHOTS = sys.argv.pop(1)
        os.makedirs(SHOTS, exist_ok=True)
    unittest.main(verbosity=2)
