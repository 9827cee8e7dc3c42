-- Double arithmetic: a multiply and an add per pass.
local x = 0.0
for i = 1, 10000000 do
  x = x * 0.999999 + 0.5
end
assert(x > 0)
