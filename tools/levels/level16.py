"""Level 16, "Cage": a giant out on the track swings a cage on a chain; the goal, the trap, is
the rider flying into the open cage, whose door then shuts on him."""
from levelkit import place
from levelprops import props_goal

GIANT_X = 16.0

LEVEL = {
    "index": 16,
    "key": "Level16",
    "name": "Cage",
    "price": 14000,
    "money_modifier": 3.4,
    "goal": props_goal(16, 400, "Trap"),
    # The cage's roof and door are only drawn (their colliders shrunk to specks at the hinge), so
    # what lands on the cage drops in: a rider lying on its roof or on the open door, or with a
    # limb caught outside when the door shut, would ride the giant's swing for ever and the run
    # would never come to rest.
    "props": [place("GiantWithCage", (GIANT_X, 0, 0), name="Giant", overrides={
        part: {"BoxCollider": {"size": [0.02, 0.02, 0.02], "center": [0, 0, 0]}}
        for part in ("Cage/Roof", "Cage/Door")})],
    # A green valley under mountains.
    "look": {"background": "#8ecae6", "sky": ("#219ebc", "#8ecae6", "#fefae0"),
             "sun": ("#ffb703", 70, 120, 26), "sky_clouds": ("#ffffff", 0.8),
             "hills": ("#b7b7a4", "#6b705c"), "hill_shape": "peaks",
             "grass": "#606c38", "earth": "#8a6a4b", "stones": "#5e4a34",
             "cloud": ("#ffffff", 0.85)},
}
