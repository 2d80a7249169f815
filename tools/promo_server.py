#!/usr/bin/env python3
"""A promotion server of one's own, for seeing the cross-promotion window in the game.

Writes a sample promotion into a temporary folder and serves it on 127.0.0.1 until stopped:

  cross-promo-manager.xml                  the manager file: this game's promotion file is
                                           apps/stickman-wreckway.xml
  apps/stickman-wreckway.xml               the promotion file: one app, shown as an interstitial
                                           picture or a video, every time (showRate 0)
  AppIcons/icon.png                        the promoted app's icon (drawn here)
  AppPictures/interstitial.png             the interstitial picture (a screenshot of the game)
  AppVideos/clip.mp4                       the video: the crash of an autoplayed run at seed 1,
                                           filmed by the game itself (--export-clip)
  StickmanWreckway/stickman-wreckway.json  remote settings that lock nothing

Then start the game with the server named; the main menu shows the notification:

  python3 tools/promo_server.py --type video --port 8765 &
  WRECKWAY_PROMO_SERVER=http://127.0.0.1:8765/ build/app/wreckway

Python 3 standard library only. Run from the repository root.
"""
import argparse
import glob
import http.server
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUR_BUNDLE = "com.ironfinch.stickmanwreckway"


def png(width, height, pixel):
    """A PNG file of width x height whose colour at (x, y) is pixel(x, y) -> (r, g, b)."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon(size=128):
    """An orange tile with a navy stick figure leaping to the right."""
    def near(x, y, ax, ay, bx, by, r):
        # Whether (x, y) lies within r of the segment a-b.
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= r * r
    s = size / 128.0
    limbs = [(64, 50, 60, 86), (62, 60, 40, 48), (62, 60, 90, 44), (60, 86, 40, 110),
             (60, 86, 84, 104)]

    def pixel(x, y):
        x, y = x / s, y / s
        if (x - 70) ** 2 + (y - 34) ** 2 <= 12 ** 2 or any(near(x, y, *l, 6) for l in limbs):
            return (30, 40, 80)
        return (245, 160, 40)
    return png(size, size, pixel)


def promotion_file(kind, orientation, name):
    attributes = [("interstitial", "AppPictures/interstitial.png")] if kind == "interstitial" \
        else [("video", "AppVideos/clip.mp4"), ("videoOrientation", "horizontal"),
              ("videoSize", "1280x720")]
    lines = "".join(f"    <CrossPromoAttribute>\n      <name>{n}</name>\n      <value>{v}</value>\n"
                    "    </CrossPromoAttribute>\n" for n, v in attributes)
    return ('<?xml version="1.0" encoding="utf-8"?>\n<CrossPromoApp>\n'
            f"  <bundleID>{OUR_BUNDLE}</bundleID>\n"
            "  <targetAppBundleID>com.ironfinch.ledgehopper3</targetAppBundleID>\n"
            "  <iconLocalPath>AppIcons/icon.png</iconLocalPath>\n"
            f"  <name>{name}</name>\n  <developer>by IronfinchStudio</developer>\n"
            "  <description />\n  <showRate>0</showRate>\n"
            f"  <crossPromoType>{kind}</crossPromoType>\n"
            f"  <crossPromoOrientation>{orientation}</crossPromoOrientation>\n"
            "  <closeDelay>5.5</closeDelay>\n"
            f"  <crossPromoAttributes>\n{lines}  </crossPromoAttributes>\n</CrossPromoApp>\n")


def manager_file(base):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<CrossPromoFtpManager>\n  <appsLinks>\n'
            "    <FtpAppLink>\n"
            f"      <appBundleID>{OUR_BUNDLE}</appBundleID>\n"
            f"      <fullDirectory>{base}apps/stickman-wreckway.xml</fullDirectory>\n"
            "    </FtpAppLink>\n  </appsLinks>\n</CrossPromoFtpManager>\n")


def film_clip(game, out):
    """The crash of an autoplayed level 0 run at seed 1, filmed by the game from its replay."""
    def run(*arguments):
        done = subprocess.run([game, "--headless", *arguments], capture_output=True, text=True)
        if done.returncode != 0:
            command = " ".join([game, "--headless", *arguments])
            sys.exit(f"{command} failed ({done.returncode}):\n{done.stderr}")
    data = tempfile.mkdtemp(prefix="promo-run-")
    try:
        run("--scene", "1", "--autoplay", "--seed", "1", "--data-dir", data)
        replay = sorted(glob.glob(os.path.join(data, "replays", "run-*.json")))[-1]
        run("--replay", replay, "--export-clip", out)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def write_sample(folder, base, args):
    def put(path, data):
        path = os.path.join(folder, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)
    put("cross-promo-manager.xml", manager_file(base))
    put("apps/stickman-wreckway.xml", promotion_file(args.type, args.orientation, args.name))
    put("AppIcons/icon.png", icon())
    put("StickmanWreckway/stickman-wreckway.json", '{"lockApp": false}\n')
    if args.type == "interstitial":
        with open(args.picture, "rb") as f:
            put("AppPictures/interstitial.png", f.read())
    elif args.video:
        with open(args.video, "rb") as f:
            put("AppVideos/clip.mp4", f.read())
    else:
        print("filming the video with the game (a few seconds)...", file=sys.stderr)
        os.makedirs(os.path.join(folder, "AppVideos"))
        film_clip(args.game, os.path.join(folder, "AppVideos", "clip.mp4"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--type", choices=["interstitial", "video"], default="interstitial")
    parser.add_argument("--orientation", choices=["horizontal", "vertical"], default="horizontal",
                        help="which of the window's two layouts shows it")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--name", default="Ledge Hopper 3", help="the promoted app's name")
    parser.add_argument("--picture", default=os.path.join(ROOT, "docs", "screenshots",
                                                          "level0-flight.png"),
                        help="PNG shown as the interstitial")
    parser.add_argument("--video", help="MP4 to show (default: one filmed by the game)")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "app", "wreckway"),
                        help="the game that films the video")
    args = parser.parse_args()

    base = f"http://127.0.0.1:{args.port}/"
    # Stopped with a signal as with Ctrl-C, so the temporary folder goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    with tempfile.TemporaryDirectory(prefix="promo-server-") as folder:
        write_sample(folder, base, args)

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *a, **k):
                super().__init__(*a, directory=folder, **k)

        with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler) as server:
            print(f"serving a {args.orientation} {args.type} promotion from {folder} at {base}\n"
                  f"start the game with: WRECKWAY_PROMO_SERVER={base} {args.game}",
                  file=sys.stderr, flush=True)
            try:
                server.serve_forever()
            except KeyboardInterrupt:
                pass


if __name__ == "__main__":
    main()
