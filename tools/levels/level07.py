"""Level 7, "Darts": a big dart board on its easel; a rider whose torso sticks in the bull's eye
completes the level."""
from levelkit import place
from make_props import SCORE_SPACES, rgba

# The board, drawn larger than the prop scene's, stands where the throws fly; its rings grow with
# it. The easel stands on the ground.
SCALE = 1.6
BOARD = (6.0, 2.5 * SCALE)  # the board's centre
# A thrown torso flies at 10 to 20 m/s: the board takes one that hits it faster than this.
STICK_SPEED = 8.0

LEVEL = {
    "index": 7,
    "key": "Level7",
    "name": "Darts",
    "price": 3000,
    "money_modifier": 2.05,
    "goal": {"manager": "LevelGoalManager", "name": "Level7Goal", "reward": 350,
             "text": "Hit the bull's eye"},
    "props": [place("DartBoard", (*BOARD, 0), name="Dart Board", scale=[SCALE, SCALE, 1],
                    overrides={"": {"BowTarget": {
                        "connectionVelocityThreshold": STICK_SPEED,
                        "scoreSpaces": [{"dstFromCentre": round(d * SCALE, 3),
                                         "scoreAmount": points, "color": rgba(colour)}
                                        for d, points, colour in SCORE_SPACES]}}})],
    # A teal morning by the sea.
    "look": {"background": "#219ebc", "sky": ("#219ebc", "#8ecae6", "#fefae0"),
             "sun": ("#ffb703", 120, 170, 28), "sky_clouds": ("#ffffff", 0.8),
             "hills": ("#8ecae6", "#126782"), "hill_shape": "rolling",
             "grass": "#606c38", "earth": "#bc6c25", "stones": "#99582a",
             "cloud": ("#ffffff", 0.85)},
}
