"""Set pieces the later levels (tools/levels/level10.py on) build from the prop templates and the
level kit: water, walls and ledges, standing stickmen, a floating boat, rows of pins and rings.
Positions are in world units, x measured along the track (the barrier stands near 0), y up from
the ground."""
from levelkit import GROUND_LAYER, PROPS_LAYER, place

RIDER_LAYER = 9  # the stickman's limbs (tools/make_props.py)


def water(name, left, right, depth, puts_out_fire=False, order=50):
    """A water volume standing on the ground from `left` to `right`, `depth` deep: a trigger named
    and tagged "Water", its height its Y scale. Level 10's water also puts burning limbs out."""
    components = [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
                  {"type": "SpriteRenderer", "sprite": "Sprites/Props/WaterVolume",
                   "sortingOrder": order}]
    if puts_out_fire:
        components.append({"type": "Level10Water"})
    return {"name": "Water", "tag": "Water", "position": [round((left + right) / 2, 3),
                                                         round(depth / 2, 3), 0],
            "scale": [right - left, depth, 4], "components": components,
            "children": [{"name": name}]}


def block(name, centre, size, sprite="Sprites/Props/Wall", order=-20, friction=0.8,
          rotation=None):
    """A fixed block of the level (a wall, a ledge, a ceiling): ground to everything that hits it,
    so the camera frames it like the ground."""
    o = {"name": name, "layer": GROUND_LAYER, "position": [centre[0], centre[1], 0],
         "components": [{"type": "BoxCollider", "size": [size[0], size[1], 4],
                         "friction": friction}],
         "children": [{"name": "Art", "scale": [size[0], size[1], 1], "components": [
             {"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": order}]}]}
    if rotation is not None:
        o["rotation"] = rotation
    return o


def burnable_stickman(name, ident, x, flames=4):
    """A stickman standing still on the track (the pyramid's stickman, frozen until the rider or
    a prop touches it) that catches fire from a burning one touching it."""
    return {"template": "Templates/Props/PyramidStickman", "name": name, "id": ident,
            "position": [x, 0, 0], "components": [
                {"type": "FireSpreadable", "player": "#" + ident, "fireParticlesCount": flames,
                 "fireParticleTemplate": {"template": "Templates/Props/Fire"}}]}


def fire_rings(points, prefix="Fire Ring"):
    """Burning rings at the given centres, upright, for the rider to fly through."""
    return [place("FireRing", (x, y, 0), name=f"{prefix} {i}") for i, (x, y) in enumerate(points)]


def barrels(points, prefix="Barrel", fixed=False):
    """Explosive barrels standing at the given centres (a barrel is 1.08 tall); fixed ones hang
    where they are put until a hit sets them off."""
    extra = {"overrides": {"": {"Rigidbody": {"isKinematic": True}}}} if fixed else {}
    return [place("ExplosiveBarrel", (x, y, 0), name=f"{prefix} {i}", **extra)
            for i, (x, y) in enumerate(points)]


def floating_boat(name, x, surface, hull, sprite, mass=2.0):
    """A boat on a water surface: one rigid hull, held up by its buoyancy at a point above its
    centre of mass so it rights itself, moving only in the plane of the level, drawn over the
    water."""
    width, height = hull
    return {"name": name, "layer": PROPS_LAYER, "position": [x, surface, 0], "components": [
        {"type": "Rigidbody", "mass": mass, "constraints": 56, "angularDrag": 2.0, "drag": 0.5,
         "collisionDetectionMode": "continuous"},
        {"type": "BoxCollider", "size": [width, height, 1.5], "center": [0, height / 2 - 0.5, 0],
         "friction": 0.8},
        # The lift at the surface nearly carries the hull's weight, so it floats with its keel
        # a little under water.
        {"type": "Buoyancy", "factor": mass - 0.1, "damper": 0.4, "sinking": 0.5,
         "centerOfMass": [0, -0.3, 0]}],
        "children": [{"name": "Art", "components": [
            {"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": 60}]}]}


def props_goal(index, reward, text):
    """The goal of level `index` that a prop marks met during the run (the base goal manager; its
    word key is "Level<index>Goal")."""
    return {"manager": "LevelGoalManager", "object": f"Level{index}Goal",
            "name": f"Level{index}Goal", "reward": reward, "text": text}
