-- An integer while-loop with an add and a compare per pass.
local i, s = 0, 0
while i < 10000000 do
  s = s + i
  i = i + 1
end
assert(s == 49999995000000)
