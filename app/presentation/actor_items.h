#pragma once
// The battle's actors as world items: the painters of zombies (with the fade of the dead),
// turrets, bullets, board slots (their plates over a crowd and the locked ones' price tags),
// particles and blob shadows, registered with the world painter by the kinds they draw.
class WorldPainter;

void RegisterActorPainters(WorldPainter& painter);
