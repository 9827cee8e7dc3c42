-- x = x + 1 on a table's field, 10^7 times: a field read and a field
-- write per pass.
local p = {x = 0}
for i = 1, 10000000 do
  p.x = p.x + 1
end
assert(p.x == 10000000)
