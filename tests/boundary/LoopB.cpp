// The other half of the loop in LoopA.cpp.
void LoopA(int Depth);

void LoopB(int Depth)
{
    if (Depth > 0)
        LoopA(Depth - 1);
}
