#!/usr/bin/env python3
"""Prints the table of tools/bench/run.sh from the files it left in its work folder."""

import json
import sys
from pathlib import Path

WORK = Path(sys.argv[1])


def start_up(name):
    return json.loads((WORK / f"{name}.json").read_text())


def figures(name):
    return figures_at(WORK / f"{name}.txt")


def figures_at(path):
    out = {}
    for line in path.read_text().splitlines():
        parts = line.split()
        if len(parts) == 2:
            out[parts[0]] = float(parts[1])
    return out


def ms(fig):
    return f"{fig['median']:.1f} ± {fig['iqr_half']:.1f} ms"


def row(label, app, base, ratio):
    print(f"  {label:<48} {app:>16} {base:>16} {ratio:>7}")


def header(title, left="honkaroo", right="bare SDL2"):
    print(f"\n{title}")
    row("", left, right, "ratio")


runs = start_up("app_headless")["runs"]
header(f"Start-up to the first drawn frame (median ± half the interquartile range of {runs} runs)")
for mode, label in (("headless", "headless (software, in memory)"), ("window", "window under Xvfb")):
    app, bare = start_up(f"app_{mode}"), start_up(f"bare_{mode}")
    a, b = app["launch_to_first_frame_ms"], bare["launch_to_first_frame_ms"]
    row(f"{label}: launch to frame", ms(a), ms(b), f"{a['median'] / b['median']:.2f}x")
    a, b = app["main_to_first_frame_ms"], bare["main_to_first_frame_ms"]
    row("  of which from the top of main", ms(a), ms(b), f"{a['median'] / b['median']:.2f}x")
    row("  from main to the app's first frame presented", ms(app["main_to_first_present_ms"]), "", "")

header("Peak resident memory (VmHWM; /usr/bin/time agrees)")
for mode, label in (("headless", "headless, start view, catalogue loaded"), ("window", "window under Xvfb, same")):
    app, bare = figures(f"idle_{mode}"), figures(f"bare_rss_{mode}")
    row(label, f"{app['peak_rss_kb'] / 1024:.1f} MiB", f"{bare['peak_rss_kb'] / 1024:.1f} MiB",
        f"{app['peak_rss_kb'] / bare['peak_rss_kb']:.2f}x")
    row("  /usr/bin/time maximum resident size", f"{app['max_rss_kb'] / 1024:.1f} MiB",
        f"{bare['max_rss_kb'] / 1024:.1f} MiB", "")

print("\nIdle start view, the real app (--bench)")
for mode, label in (("headless", "headless, simulated clock"), ("window", "window under Xvfb, paced to 60 Hz")):
    f = figures(f"idle_{mode}")
    print(f"  {label:<34} CPU {f['cpu_ms_per_idle_frame']:.3f} ms/frame (main thread "
          f"{f['main_thread_cpu_ms_per_idle_frame']:.3f}), wall {f['wall_ms_per_idle_frame']:.3f} ms/frame, "
          f"{int(f['idle_frames_drawn'])} of {int(f['idle_frames'])} frames drawn")

header("Peak resident memory after every shipped sound has played once", right="floor")
for mode, label in (("headless", "headless"), ("window", "window under Xvfb (floor: window too)")):
    app, floor = figures(f"every_{mode}"), figures(f"floor_{mode}")
    row(label, f"{app['peak_rss_kb'] / 1024:.1f} MiB", f"{floor['peak_rss_kb'] / 1024:.1f} MiB",
        f"{app['peak_rss_kb'] / floor['peak_rss_kb']:.2f}x")
    row("  clip PCM in OpenAL buffers", f"{app['audio_buffer_bytes'] / 2**20:.1f} MiB",
        f"{floor['pack_bytes'] / 2**20:.1f} MiB", "")

lib, every = figures("library_500_headless"), figures("every_headless")
header("Peak resident memory after 500 of 10,000 own sounds played once, headless",
       right="empty library")
row("peak resident memory (every shipped sound once beside)", f"{lib['peak_rss_kb'] / 1024:.1f} MiB",
    f"{every['peak_rss_kb'] / 1024:.1f} MiB", f"{lib['peak_rss_kb'] / every['peak_rss_kb']:.2f}x")
row("  clip PCM in OpenAL buffers at the end", f"{lib['audio_buffer_bytes'] / 2**20:.1f} MiB",
    f"{every['audio_buffer_bytes'] / 2**20:.1f} MiB", "")
row("  budget; buffers let go to stay within it", f"{lib['audio_buffer_budget_bytes'] / 2**20:.0f} MiB",
    f"{int(lib['audio_buffer_evictions'])} let go", "")

rest, bare_rest = figures("rest_window"), figures("rest_bare")
rest_later = figures("rest_window_later")
header("A still window (start view), processor share of one core", right="blocking loop")
for label, still in (("6 s after start-up", rest), ("130 s after start-up", rest_later)):
    row(f"process, all threads, {label}", f"{still['idle_cpu_percent']:.3f} %",
        f"{bare_rest['idle_cpu_percent']:.3f} %",
        f"{still['idle_cpu_percent'] / max(bare_rest['idle_cpu_percent'], 1e-9):.1f}x")
    row("  frames run / drawn, wakes without a frame, in",
        f"{int(still['idle_frames'])} / {int(still['idle_frames_drawn'])}, {int(still.get('idle_wakes', 0))}",
        f"{still['idle_wall_ms'] / 1000:.1f} s", "")

player, blend = figures("player_window"), figures("blend_bare")
header("The player looping a sound in the window (GL under Xvfb), CPU per frame", right="one blended layer")
row("process, all threads", f"{player['cpu_ms_per_idle_frame']:.2f} ms", f"{blend['cpu_ms_per_blended_frame']:.2f} ms",
    f"{player['cpu_ms_per_idle_frame'] / blend['cpu_ms_per_blended_frame']:.2f}x")
row("  frames drawn", f"{int(player['idle_frames_drawn'])} of {int(player['idle_frames'])}", "", "")

press_app = json.loads((WORK / "press_to_play_app.json").read_text())
press_bare = json.loads((WORK / "press_to_play_bare.json").read_text())
header("Press in the window to the play call (xdotool under Xvfb), median", right="bare SDL2 + OpenAL")
row("mouse down on play to alSourcePlay", f"{press_app['median_ms']:.2f} ms", f"{press_bare['median_ms']:.2f} ms",
    f"+{press_app['median_ms'] - press_bare['median_ms']:.2f} ms")

pulse = WORK / "pulse"
dev, dev_default = figures_at(pulse / "device_app.txt"), figures_at(pulse / "device_defaults.txt")
header("Sound through a private PulseAudio server (null sink)", right="OpenAL defaults")
row("device latency (ALC_SOFT_device_clock)", f"{dev['audio_device_latency_ms']:.1f} ms",
    f"{dev_default['audio_device_latency_ms']:.1f} ms", "")
row("  period, rate", f"{int(dev['audio_period_frames'])} @ {int(dev['audio_device_rate'])}",
    f"{int(dev_default['audio_period_frames'])} @ {int(dev_default['audio_device_rate'])}", "")
press = json.loads((pulse / "press_to_sound_app.json").read_text())
press_default = json.loads((pulse / "press_to_sound_app_defaults.json").read_text())
row("press to first sample in the monitor (median)", f"{press['app']['median']:.1f} ms",
    f"{press_default['app']['median']:.1f} ms", "")
row("  min .. max", f"{press['app']['min']:.1f} .. {press['app']['max']:.1f}",
    f"{press_default['app']['min']:.1f} .. {press_default['app']['max']:.1f}", "")
row("  paplay of the same clip (median, min .. max)", f"{press['paplay']['median']:.1f} ms",
    f"{press['paplay']['min']:.1f} .. {press['paplay']['max']:.1f}", "")

bench = {}
for b in json.loads((WORK / "gbench.json").read_text())["benchmarks"]:
    if b.get("aggregate_name") == "median":
        bench[b["run_name"]] = b


SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def readable(value, unit):
    seconds = value * SECONDS[unit]
    for name in ("s", "ms", "us", "ns"):
        if seconds >= SECONDS[name] or name == "ns":
            return f"{seconds / SECONDS[name]:.3g} {name}"


def cpu(name):
    return readable(bench[name]["cpu_time"], bench[name]["time_unit"])


def real(name):
    return readable(bench[name]["real_time"], bench[name]["time_unit"])


print("\nGoogle Benchmark (median of 5 repetitions, CPU time)")
for size in ("540/960", "1080/2280"):
    b = bench[f"BM_StartViewIdleFrame/{size}"]
    print(f"  start view idle frame {size.replace('/', 'x'):<21} {cpu(f'BM_StartViewIdleFrame/{size}'):>12}"
          f"   {int(b['commands'])} draw commands, {int(b['redraws'])} redraws")
for size in ("540/960", "1080/1920", "1080/2280"):
    for draw, what in (("0", "no redraw"), ("1", "software redraw"), ("2", "only what changed")):
        if f"BM_PlayerPlayingFrame/{size}/{draw}" not in bench:
            continue
        name = f"BM_PlayerPlayingFrame/{size}/{draw}"
        print(f"  player playing {size.replace('/', 'x'):<9} {what:<18} {cpu(name):>12}")
print(f"  baseline: 1,000 behaviours + 100 tweens       {cpu('BM_FrameWithBehavioursAndTweens'):>12}")
b = bench["BM_PressToFirstSound/iterations:20"]
print(f"  press on play to first audible sample         {b['periods']:.2f} periods mean, "
      f"{b['worst_periods']:.0f} worst (period {b['period_ms']:.2f} ms)")
for rows in ("1000", "100000"):
    b = bench[f"BM_ImportRows/{rows}"]
    print(f"  table import, {int(rows):,} rows{'':<{22 - len(f'{int(rows):,}')}} {cpu(f'BM_ImportRows/{rows}'):>12}"
          f"   {b['items_per_second'] / 1e6:.2f} M rows/s")
print(f"  key search in 100,000 rows                    {cpu('BM_KeySearch'):>12}   "
      f"baseline linear scan {cpu('BM_LinearScan')}")
print(f"  save: 1,000 favourites, UpdateData + store    {real('BM_UpdateFavouritesWithStore'):>12}   "
      f"wall (fsync included; CPU {cpu('BM_UpdateFavouritesWithStore')}), "
      f"baseline document only {cpu('BM_WriteSaveDocumentOnly')}")
for copies in ("1", "2", "3"):
    b = bench[f"BM_PlayEveryClip/copies:{copies}/iterations:1"]
    print(f"  every clip played, pack x{copies} ({int(b['clips'])} clips)      buffers {b['end_buffer_mib']:.1f} MiB "
          f"at the end, {b['peak_buffer_mib']:.1f} at most, budget {b['budget_mib']:.0f} MiB, "
          f"{int(b['evictions'])} let go")

header("Your own sounds: 10,000 beside none (the same data folder otherwise)", "10,000", "none")
a, b = start_up("library_headless")["launch_to_first_frame_ms"], start_up("app_headless")["launch_to_first_frame_ms"]
row("launch to first frame, headless", ms(a), ms(b), f"{a['median'] / b['median']:.2f}x")
a, b = figures("library_idle_headless"), figures("idle_headless")
row("peak RSS, headless, 600 idle frames", f"{a['peak_rss_kb'] / 1024:.1f} MiB", f"{b['peak_rss_kb'] / 1024:.1f} MiB",
    f"{a['peak_rss_kb'] / b['peak_rss_kb']:.2f}x")
for name, label in (("BM_OpenList", "opening the list"), ("BM_ScrollListFrame", "a frame while the list scrolls"),
                    ("BM_SearchKeystroke", "a search keystroke"), ("BM_LoadLibraryIndex", "loading library.json")):
    row(label, cpu(f"{name}/10000"), cpu(f"{name}/0"), "")
