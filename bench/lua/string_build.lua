-- String building and comparison: append one character, compare the result.
local s, hits = "", 0
for i = 1, 20000 do
  s = s .. "x"
  if s == "xxxxxxxxxx" then hits = hits + 1 end
end
assert(hits == 1 and #s == 20000)
