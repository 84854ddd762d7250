#!/usr/bin/env bash
# A level bot's script played by the real executable: the bot plays level 3 headless from the level
# selection and writes what it did as an input script; the whole game, started from its first scene on a
# fresh data folder with frames of 1/60 s, replays it and logs every line the bot's game logged, each in the
# same frame, up to the one "levelcomplete". A window run given --fixed-dt steps its frames the same way.
set -euo pipefail
bin="$1"; src="$2"
bots="$(dirname "$bin")/tests/digsite_level_bots"
[ -x "$bots" ] || { echo "no level bots at $bots"; exit 1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
DIGSITE_BOT_SCRIPT="$work/level3.json" "$bots" --gtest_filter=Level3.TheCraneKnocksTheOldWallDown \
  > "$work/bot.txt" 2>&1 || { cat "$work/bot.txt"; echo "the level 3 bot failed"; exit 1; }
[ -s "$work/level3.json" ] && [ -s "$work/level3.json.log" ] || { echo "the bot wrote no script"; exit 1; }
end=$(awk '$2 == "levelcomplete" { print $1 + 1; exit }' "$work/level3.json.log")
[ -n "$end" ] || { echo "the bot's log has no levelcomplete"; cat "$work/level3.json.log"; exit 1; }
"$bin" --headless --assets "$src/assets" --data-dir "$work/data" --input "$work/level3.json" \
  --fixed-dt 0.016666666666666666 --run-for "$end" --log "$work/app.log" --log-times > /dev/null
python3 - "$work/level3.json.log" "$work/app.log" <<'PY'
import sys

def lines(path):
    out = []
    for raw in open(path):
        at, _, text = raw.rstrip("\n").partition(" ")
        out.append((float(at), text))
    return out

bot, app = lines(sys.argv[1]), lines(sys.argv[2])
# The bot's game starts at the main menu; the whole game logs its way there first.
texts = [t for _, t in app]
if texts.count("levelcomplete") != 1:
    sys.exit("levelcomplete logged %d times" % texts.count("levelcomplete"))
last = next(i for i, (_, t) in enumerate(bot) if t == "levelcomplete")
done = texts.index("levelcomplete")
if done < last:
    sys.exit("the game logged fewer lines up to levelcomplete than the bot's game")
bot, app = bot[:last + 1], app[done - last:done + 1]
frame = 1.0 / 60.0
for (tb, lb), (ta, la) in zip(bot, app):
    # The bot notes a line at the end of its frame; the game's clock may say the physics step inside it.
    if lb != la or not (tb - frame - 0.0015 < ta <= tb + 0.0015):
        sys.exit("the game logged %r at %.3f where the bot's game logged %r at %.3f" % (la, ta, lb, tb))
print("level 3 by the bot's script: %d lines as the bot's game logged them, levelcomplete at %.3f s" % (len(bot), app[-1][0]))
PY
