"""Level 5, "Football": a ball on a tall tee and a goal behind it; a rider who knocks the ball
into the goal scores."""
from levelkit import place, prop_sprite

BALL_X = 7.0
STAND = 2.0    # the tee's post: the ball waits at the height the throws fly through
GOAL_X = 11.0  # the goal's mouth, facing the ramp

LEVEL = {
    "index": 5,
    "key": "Level5",
    "name": "Football",
    "price": 2000,
    "money_modifier": 1.75,
    "goal": {"manager": "LevelGoalManager", "name": "Level5Goal", "reward": 300,
             "text": "Score a goal"},
    "props": [
        # The tee on its post is only drawn: the ball waits on it kinematic, and a rider
        # flying low passes the post instead of hanging on it.
        {"name": "Tee", "position": [BALL_X, 0, 0], "children": [
            prop_sprite("Post", "Beam", 1, (0, STAND / 2, 0), scale=[STAND, 1.5, 1],
                        rotation=90),
            {"name": "Art", "position": [0, STAND, 0], "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Props/Tee", "sortingOrder": 2}]}]},
        # The goal knows the ball by its name, "SoccerBall": it keeps the template's.
        # The camera stays on the rider when the ball flies off (the goal's close-up shows it).
        place("Football", (BALL_X, STAND + 0.75, 0), overrides={"": {"SoccerBall": {
            "focusCameraAfterActivate": False}}}),
        place("SoccerGoal", (GOAL_X, 0, 0), name="Goal")],
    # A bright stadium afternoon.
    "look": {"background": "#4cc9f0", "sky": ("#4895ef", "#90e0ef", "#e9f5db"),
             "sun": ("#fff3b0", 340, 60, 20), "sky_clouds": ("#ffffff", 0.9),
             "hills": ("#b5e48c", "#52b69a"), "hill_shape": "rolling",
             "grass": "#2d6a4f", "earth": "#7f5539", "stones": "#5e3c26",
             "cloud": ("#ffffff", 0.9)},
}
