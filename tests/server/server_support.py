"""A planet-events server for a test: started on a free port of the loopback,
its log collected, stopped with SIGTERM."""
import re
import signal
import subprocess
import threading
import urllib.error
import urllib.request


class Server:
    def __init__(self, binary, *options):
        self.binary = binary
        self.options = list(options)
        self.log = []
        self.status = None

    def __enter__(self):
        self.process = subprocess.Popen([self.binary, "serve", "--port", "0", *self.options],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        first = self.process.stderr.readline()
        match = re.search(r"http://([^ ]+):(\d+)/", first)
        if not match:
            self.process.kill()
            raise RuntimeError("the server did not start: " + first + self.process.stderr.read())
        self.base = f"http://{match.group(1)}:{match.group(2)}"
        self.reader = threading.Thread(target=self._read_log, daemon=True)
        self.reader.start()
        return self

    def _read_log(self):
        for line in self.process.stderr:
            self.log.append(line.rstrip("\n"))

    def stop(self, timeout=30):
        if self.status is None:
            self.process.send_signal(signal.SIGTERM)
            self.status = self.process.wait(timeout=timeout)
            self.reader.join(timeout)
        return self.status

    def __exit__(self, *exc):
        try:
            self.stop()
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.process.stdout.close()
            self.process.stderr.close()

    def get(self, path, method="GET"):
        """(status, headers, body bytes) of a request; errors are replies too."""
        request = urllib.request.Request(self.base + path, method=method)
        try:
            with urllib.request.urlopen(request, timeout=60) as reply:
                return reply.status, reply.headers, reply.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()
