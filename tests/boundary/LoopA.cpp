// Two units that need each other (LoopB.cpp): a link loop, which the check
// of the units' links must refuse.
void LoopB(int Depth);

void LoopA(int Depth)
{
    if (Depth > 0)
        LoopB(Depth - 1);
}
