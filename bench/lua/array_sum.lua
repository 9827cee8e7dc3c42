-- An array of 10^6 integers filled (a[i] = i) and summed.
local a = {}
for i = 1, 1000000 do a[i] = i end
local s = 0
for i = 1, 1000000 do s = s + a[i] end
assert(s == 500000500000)
