#!/usr/bin/env python3
"""The README's guided-trip commands, run as a newcomer pastes them into a second terminal while ./run is
open: against the sample backend of the edition the README names, they fetch a journey and write an NMEA
log of it, and the destination they ride to is a place that destination search finds by the name the
README gives.

    readme_trip_commands.py README.md SAMPLE_BACKEND NMEA_TRIP

Only what differs from ./run's tree is put in place: the loopback port (the README's is ./run's, which
may be taken here) and the built tool's path; the build line is left out (the tool is built already).
"""

import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time


def fail(message):
    sys.exit(f"readme_trip_commands: {message}")


def main():
    readme_path, backend, nmea_trip = sys.argv[1:4]
    with open(readme_path) as readme:
        text = readme.read()
    blocks = re.findall(r"```\n(.*?)```", text, re.S)
    trip = [b for b in blocks if re.search(r"lumra-nmea-trip \S*trip\.json", b)]
    if len(trip) != 1:
        fail("no single block of trip commands in the README")
    replay = [b for b in blocks if "LUMRA_NMEA_LOG=" in b]
    if not replay:
        fail("no command that replays the log in the README")
    edition = re.search(r"LUMRA_EDITION=(\w+)", replay[0])
    edition = edition.group(1) if edition else "lumra"
    search_name = re.search(r'type "([^"]+)" and choose it', text)
    if not search_name:
        fail('the README names no place to type into the search ("type "..." and choose it")')
    destination = re.search(r"&to=(-?[\d.]+),(-?[\d.]+)&", trip[0])
    if not destination:
        fail("the journey request has no destination")
    answer_path = re.search(r"> (\S*trip\.json)", trip[0])
    log_path_in_tree = re.search(r"(\S*trip\.nmea)", trip[0])
    if not answer_path or not log_path_in_tree:
        fail("the trip commands write no trip.json or no trip.nmea")
    for path in (answer_path.group(1), log_path_in_tree.group(1)):
        if not path.startswith("build/"):
            fail(f"{path} lands outside build/, where git sees it")
    if not re.search(r"LUMRA_NMEA_LOG=\$PWD/" + re.escape(log_path_in_tree.group(1)) + r"\b", replay[0]):
        fail(f"the replay does not read the log the commands write ({log_path_in_tree.group(1)})")

    with tempfile.TemporaryDirectory(prefix="lumra-readme-trip-") as work:
        log_path = os.path.join(work, "backend.log")
        with open(log_path, "w") as log:
            server = subprocess.Popen([backend, "--port", "0", "--edition", edition, "--data-dir",
                                       os.path.join(work, "data")], stdout=log, stderr=subprocess.STDOUT)
        try:
            port = None
            for _ in range(200):
                with open(log_path) as log:
                    found = re.search(r"listening on http://127\.0\.0\.1:(\d+)", log.read())
                if found:
                    port = found.group(1)
                    break
                if server.poll() is not None:
                    break
                time.sleep(0.05)
            if not port:
                fail("the sample backend did not start")

            commands = "\n".join(line for line in trip[0].splitlines() if not line.startswith("cmake --build"))
            commands = commands.replace("127.0.0.1:8471", f"127.0.0.1:{port}")
            commands = commands.replace("build/release/tools/nmea-trip/lumra-nmea-trip", nmea_trip)
            # The tree's folders that the commands write into (build/, which ./run has made).
            for path in (answer_path.group(1), log_path_in_tree.group(1)):
                os.makedirs(os.path.join(work, os.path.dirname(path)), exist_ok=True)
            ran = subprocess.run(["bash", "-euo", "pipefail", "-c", commands], cwd=work)
            if ran.returncode != 0:
                fail(f"the commands ended with status {ran.returncode}:\n{commands}")
            with open(os.path.join(work, answer_path.group(1))) as answer:
                journeys = json.load(answer).get("journeys", [])
            if not journeys:
                fail("the backend gave no journey")
            with open(os.path.join(work, log_path_in_tree.group(1))) as nmea:
                fixes = [line for line in nmea if line.startswith("$GPRMC")]
            if len(fixes) < 60:
                fail(f"the log holds {len(fixes)} fixes, not a ride's")

            # What destination search finds by that name lies where the journey goes.
            found = subprocess.run(
                ["curl", "-s", "-H", "client_id: 4c756d7261446576436c69656e743031", "-H",
                 "client_secret: Dev7Secret4Loopback9Backend2Only", "-G",
                 f"http://127.0.0.1:{port}/api/places/search", "--data-urlencode", "location=",
                 "--data-urlencode", f"query={search_name.group(1)}"],
                capture_output=True, text=True, check=True)
            to_lat, to_lon = float(destination.group(1)), float(destination.group(2))
            for feature in json.loads(found.stdout).get("features", []):
                if feature["properties"].get("name") != search_name.group(1):
                    continue
                lon, lat = feature["geometry"]["coordinates"]
                metres = math.hypot((lat - to_lat) * 111_200, (lon - to_lon) * 111_200 * math.cos(math.radians(lat)))
                if metres < 30:
                    print(f"{len(journeys)} journeys, {len(fixes)} fixes; {search_name.group(1)} found "
                          f"{metres:.0f} m from the journey's end")
                    return
            fail(f'destination search finds no "{search_name.group(1)}" at {to_lat},{to_lon}')
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
