#pragma once
// What the world painter drew in a frame, counted by kind; the scenery's layers add what each
// layer holds when they draw it from its picture.

struct WorldPaintStats {
    int boxFaces = 0;
    int shapes = 0;
    int zombies = 0;
    int turrets = 0;
    int bullets = 0;
    int slots = 0;
    int particles = 0;
    int shadows = 0;         // casters that got a shadow
    int shadowEllipses = 0;  // ellipses drawn for them (soft shadows stack several)
    int labels = 0;
    int zombiesOverBoard = 0;  // drawn see-through
    int priceTags = 0;
    int affordableTags = 0;  // of them, with the coin that says the gold covers the price
    int slotPlates = 0;      // slots drawn again over the crowd

    WorldPaintStats& operator+=(const WorldPaintStats& o) {
        boxFaces += o.boxFaces;
        shapes += o.shapes;
        zombies += o.zombies;
        turrets += o.turrets;
        bullets += o.bullets;
        slots += o.slots;
        particles += o.particles;
        shadows += o.shadows;
        shadowEllipses += o.shadowEllipses;
        labels += o.labels;
        zombiesOverBoard += o.zombiesOverBoard;
        priceTags += o.priceTags;
        affordableTags += o.affordableTags;
        slotPlates += o.slotPlates;
        return *this;
    }
};
