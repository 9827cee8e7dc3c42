-- A table filled at 10^5 text keys (t["k" .. i] = i) and read back at them.
local t = {}
for i = 1, 100000 do t["k" .. i] = i end
local s = 0
for i = 1, 100000 do s = s + t["k" .. i] end
assert(s == 5000050000)
